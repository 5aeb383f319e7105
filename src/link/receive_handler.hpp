// OnRadioData: takes everything the radio has sent and feeds it, character by character, to the
// answer assembly; each completed answer is processed at once. An answer whose meter's bar holds
// the radio's answers (Context::holdAnswers) ends the run: the rest of the text is kept, and the
// one wait runs the handler again once the hold is over, to end it (the bar it names is blanked),
// finish that answer and go on with the rest. Runs only at the program's one wait
// (Context::serviceRadio); nothing it does waits or takes radio data, so it never runs inside
// itself. It leaves the screen's output position and colours as it found them.
#pragma once

namespace quorvan {

class Context;

void onRadioData(Context& ctx);

}  // namespace quorvan
