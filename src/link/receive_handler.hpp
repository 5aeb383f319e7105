// OnRadioData: takes everything the radio has sent and feeds it, character by character, to the
// answer assembly; each completed answer is processed at once. Runs only at step boundaries
// (Context::serviceRadio) and is never re-entered. It leaves the screen's output position and
// colours as it found them.
#pragma once

namespace quorvan {

class Context;

void onRadioData(Context& ctx);

}  // namespace quorvan
