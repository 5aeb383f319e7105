// The PromptBar clear.
#include "memdb/prompt_bar.hpp"

#include "display/main_display.hpp"

namespace quorvan {

void clearPromptBar(Screen& screen) {
  screen.moveTo(kPromptBarRow, 1);
  screen.setColours(3, 3);
  screen.write(kBlankLine);
}

}  // namespace quorvan
