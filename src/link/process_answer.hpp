// ProcessAnswer: runs for every completed answer, read (protocol/radio_answer). It repaints every
// radio field of the MainDisplay from the radio's latest IF report in a fixed order, whatever the
// head of the answer that completed; that answer itself adds what it alone tells (an indicator,
// a meter's bar, a model's name, a row not in use).
#pragma once

namespace quorvan {

class Context;

// Throws Failure(IllegalFunctionCall) when no IF answer has arrived yet (the reception buffer
// is emptied first).
void processAnswer(Context& ctx);

}  // namespace quorvan
