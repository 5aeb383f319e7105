// The PromptBar clear.
#include "display/prompt_bar.hpp"

#include "display/main_display.hpp"

namespace quorvan {

void clearPromptBar(Screen& screen) {
  screen.moveTo(kPromptBarRow, 1);
  screen.setColours(3, 3);
  screen.write(kBlankLine);
}

void readyPromptBar(Screen& screen) {
  clearPromptBar(screen);
  // The clear leaves the cursor past the bar and both colours cyan, so place and colours are set
  // again.
  screen.moveTo(kPromptBarRow, 1);
  screen.setColours(15, 3);
}

}  // namespace quorvan
