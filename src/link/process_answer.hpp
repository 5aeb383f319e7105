// ProcessAnswer: runs for every completed answer, read (protocol/radio_answer). It repaints every
// radio field of the MainDisplay from the radio's latest IF report in a fixed order, whatever the
// head of the answer that completed; that answer itself adds what it alone tells (an indicator,
// a meter's bar, a model's name, a row not in use).
#pragma once

namespace quorvan {

class Context;

// Throws Failure(IllegalFunctionCall) when no IF answer has arrived yet (the reception buffer
// is emptied first). A meter's bar may hold the radio's answers (Context::holdAnswers): the
// processing stops there, with its mark in the hold, and goes on from it once the hold is over.
void processAnswer(Context& ctx);
// Goes on with the answer whose processing a hold stopped, from the mark the hold kept.
void processHeldAnswerRest(Context& ctx, int stepsDone);

}  // namespace quorvan
