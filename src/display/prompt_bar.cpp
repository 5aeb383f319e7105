// The PromptBar clear.
#include "display/prompt_bar.hpp"

#include "context/context.hpp"
#include "display/main_display.hpp"

namespace quorvan {

void clearPromptBar(Screen& screen) {
  screen.moveTo(kPromptBarRow, 1);
  screen.setColours(3, 3);
  screen.write(kBlankLine);
}

void promptOnBar(Context& ctx, std::string_view prompt) {
  Screen& s = ctx.screen();
  clearPromptBar(s);
  // Clearing leaves the cursor behind the blank line and the colours at 3 on 3, where text would
  // be invisible, so both are set again.
  s.moveTo(kPromptBarRow, 1);
  s.setColours(15, 3);
  ctx.beep(2);
  s.write(prompt);
}

}  // namespace quorvan
