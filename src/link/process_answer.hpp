// ProcessAnswer: runs for every completed answer. It derives the IF status again from the stored
// IF answer and repaints every radio field of the MainDisplay in a fixed order, whatever the
// head of the answer that completed.
#pragma once

namespace quorvan {

class Context;

// Throws Failure(IllegalFunctionCall) when no IF answer has arrived yet (the reception buffer
// is emptied first).
void processAnswer(Context& ctx);

}  // namespace quorvan
