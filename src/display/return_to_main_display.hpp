// The way back to the MainDisplay from every full-screen sub-screen (the shell, the listings,
// the memory screens, the file-error screens): the frame and help page 1 drawn afresh, then the
// frequency rows not in use painted again from what the radio last reported of them. The row in
// use, its marker and the other value fields refill as the next answers arrive.
#pragma once

#include "context/program_state.hpp"
#include "screen/screen.hpp"

namespace quorvan {

void returnToMainDisplay(Screen& screen, const ProgramState& state);

}  // namespace quorvan
