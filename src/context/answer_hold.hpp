// A moment during which the radio's answers are held: a meter's bar stands on the panel before
// the next answer may change it. The painter sets it; the program's one wait keeps it, taking
// no radio answers and no keys until it is over, then blanks the bar it names and lets the
// receive handler go on with the answers held back.
#pragma once

#include <chrono>
#include <optional>

namespace quorvan {

// Cells blanked (black on black) when the hold is over.
struct HeldBar {
  int row;
  int col;
  int cells;
};

struct AnswerHold {
  std::chrono::steady_clock::time_point until;  // no radio answer is taken before it
  std::optional<HeldBar> blank;
  // How far the held answer's processing went: the receive handler's own mark, from which it
  // goes on once the hold is over.
  int answerStepsDone = 0;
};

}  // namespace quorvan
