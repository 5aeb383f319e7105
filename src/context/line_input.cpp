#include "context/line_input.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/control_characters.hpp"
#include "context/context.hpp"

namespace quorvan {

namespace {

// Waits for keys: received radio data is left in the port, but the radio's letters go, and the
// transmitter's guard and the clients of the shared radio port are served meanwhile.
KeyCode nextKey(Context& ctx) {
  for (;;) {
    if (std::optional<KeyCode> key = ctx.keys().readKey()) return *key;
    ctx.takeWhatCame(false);
    if (std::optional<KeyCode> key = ctx.keys().readKey()) return *key;
    ctx.present();
    ctx.waitForInput(WaitFor::Keys, std::nullopt);
  }
}

bool isPrintable(const KeyCode& key) {
  return key.text.size() == 1 && !isControlCharacter(key.text[0]);
}

// The echo of a line on its row, from the cursor where it began.
class Echo {
 public:
  Echo(Screen& s, bool scrolls)
      : s_(s), start_(s.cursor()), colours_(s.colours()), scrolls_(scrolls) {
    // What stands before the line, as it stood when the line began.
    for (int col = 1; col < start_.col; ++col) before_.push_back(s.at(start_.row, col));
  }

  // The line has grown by its last character.
  void added(const std::string& line) {
    if (scrolls_ && line.size() > room()) {
      showScrolled(line);
    } else if (line.size() <= room()) {
      put(start_.col + static_cast<int>(line.size()) - 1, line.back());
    }
    placeCursor(line);
  }

  // The line has lost its last character.
  void takenBack(const std::string& line) {
    if (scrolls_ && line.size() >= room()) {
      showScrolled(line);
    } else if (line.size() < room()) {
      put(start_.col + static_cast<int>(line.size()), ' ');
    }
    placeCursor(line);
  }

 private:
  // How many characters fit on the row from the starting column.
  std::size_t room() const { return static_cast<std::size_t>(Screen::kCols - start_.col + 1); }

  void put(int col, char ch) {
    s_.writeAt(start_.row, col, colours_.fg, colours_.bg, std::string_view(&ch, 1));
  }

  // The whole row: what stood before the line, then the line, moved left by as many columns as
  // the line runs past the row's end.
  void showScrolled(const std::string& line) {
    const std::size_t shift = line.size() - room();
    for (int col = 1; col <= Screen::kCols; ++col) {
      const std::size_t at = shift + static_cast<std::size_t>(col - 1);
      if (at < before_.size()) {
        const Cell& cell = before_[at];
        const char ch = static_cast<char>(cell.ch);
        s_.writeAt(start_.row, col, cell.fg + (cell.blink ? 16 : 0), cell.bg,
                   std::string_view(&ch, 1));
      } else {
        put(col, line[at - before_.size()]);
      }
    }
  }

  void placeCursor(const std::string& line) {
    const int shown = static_cast<int>(std::min(line.size(), room()));
    s_.moveTo(start_.row, std::min(start_.col + shown, Screen::kCols));
    s_.setColours(colours_);
  }

  Screen& s_;
  Position start_;
  Colours colours_;
  bool scrolls_;
  std::vector<Cell> before_;
};

}  // namespace

std::optional<std::string> readLine(Context& ctx, const LineRules& rules) {
  Screen& s = ctx.screen();
  Echo echo(s, rules.scrollsRow);
  std::string line;

  for (;;) {
    const KeyCode key = nextKey(ctx);
    if (key.outsideCodePage) {
      ctx.beep();
      continue;
    }
    if (key.text.size() != 1) continue;
    const char c = key.text[0];
    if (c == kEnter) return line;
    if (c == kEscape && rules.escapeLeaves) return std::nullopt;
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      echo.takenBack(line);
      continue;
    }
    if (!isPrintable(key) || line.size() >= rules.maxLength) continue;
    line += c;
    echo.added(line);
  }
}

std::string readLine(Context& ctx, std::size_t maxLength) {
  return *readLine(ctx, LineRules{.maxLength = maxLength});
}

}  // namespace quorvan
