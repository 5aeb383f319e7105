// The notice that the radio has not answered: " NO ANSWER FROM THE RADIO " in bright white on
// red, in the middle of row 25, which the MainDisplay never uses. Taking it away gives the cells
// back what they held before, so nothing the MainDisplay shows is changed by it.
#pragma once

#include <vector>

#include "screen/screen.hpp"

namespace quorvan {

// Paints the notice where it is not already; under keeps what each cell held before.
void showNoAnswerNotice(Screen& screen, std::vector<Cell>& under);
// Gives back what the notice covered, where the notice still stands.
void hideNoAnswerNotice(Screen& screen, const std::vector<Cell>& under);

}  // namespace quorvan
