// OnRadioData: takes everything the radio has sent and feeds it, character by character, to the
// answer assembly; each completed answer is processed at once. Runs only at the program's one
// wait (Context::serviceRadio); nothing it does takes radio data (its writes are posted, its
// pauses take none), so it never runs inside itself. It leaves the screen's output position and
// colours as it found them.
#pragma once

namespace quorvan {

class Context;

void onRadioData(Context& ctx);

}  // namespace quorvan
