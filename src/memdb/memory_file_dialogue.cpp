// The file dialogue of the memory database.
#include "memdb/memory_file_dialogue.hpp"

#include <algorithm>
#include <string>

#include "base/control_characters.hpp"
#include "context/context.hpp"
#include "context/line_input.hpp"
#include "display/main_display.hpp"
#include "display/prompt_bar.hpp"
#include "memdb/channel_map.hpp"
#include "memdb/memory_file.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kTitle = " DATABASE FILE:               ";
constexpr int kFileNameColumn = 17;
constexpr std::size_t kFileNameWidth = kFileNameLength + kMemoryFileExtension.size();
constexpr std::string_view kFileNamePrompt = " FILENAME  ( .str extension will be appended ) ";
constexpr std::string_view kAcceptPrompt =
    " ACCEPT FILENAME    Y/N ?                                    PRESS ESC TO ABORT ";
constexpr int kLastClearedRow = 24;

// Rows 1 to 24 black, then the blue title bar with its text.
void drawFileScreen(Screen& s) {
  for (int row = 1; row <= kLastClearedRow; ++row) s.writeAt(row, 1, 0, 0, kBlankLine);
  // The blank line from column 28 runs on into row 2 up to column 27.
  s.writeAt(1, 28, 15, 1, kBlankLine);
  s.lineFeed();
  s.writeAt(1, 1, 15, 1, kTitle);
}

// Steps 3 to 5: asks until an acceptable name is typed; returns it cut to 8 characters.
std::string askFileName(Context& ctx) {
  for (;;) {
    readyPromptBar(ctx.screen());
    ctx.beep(2);
    ctx.screen().write(kFileNamePrompt);
    ctx.screen().write("? ");
    const std::string name = readLine(ctx).substr(0, kFileNameLength);
    if (isAcceptableFileName(name)) return name;
  }
}

enum class Confirmation { Accepted, Again, Aborted };

Confirmation askConfirmation(Context& ctx) {
  readyPromptBar(ctx.screen());
  ctx.beep(2);
  ctx.screen().write(kAcceptPrompt);
  const KeyCode key = ctx.waitKey();
  if (key.text == "N" || key.text == "n") return Confirmation::Again;
  if (key.text == std::string(1, kEscape)) return Confirmation::Aborted;
  // "Y", "y" and every other key accept.
  return Confirmation::Accepted;
}

}  // namespace

bool isAcceptableFileName(std::string_view name) {
  // An empty name would make the hidden file ".str".
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == '.' || c == '/' || isControlCharacter(c);
  });
}

void selectMemoryFile(Context& ctx) {
  Screen& s = ctx.screen();
  ProgramState& st = ctx.state();
  drawFileScreen(s);
  for (;;) {
    st.currentFileName = askFileName(ctx) + std::string(kMemoryFileExtension);
    // Padded, so that a shorter name does not leave the end of a longer one standing.
    std::string shown = st.currentFileName;
    shown.resize(std::max(shown.size(), kFileNameWidth), ' ');
    s.writeAt(1, kFileNameColumn, 15, 1, shown);

    const Confirmation answer = askConfirmation(ctx);
    if (answer == Confirmation::Aborted) {
      st.abortFlag = true;
      return;
    }
    if (answer == Confirmation::Accepted) break;
  }
  drawChannelNumbers(s);
  clearPromptBar(s);
}

}  // namespace quorvan
