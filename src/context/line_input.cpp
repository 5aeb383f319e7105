#include "context/line_input.hpp"

#include <algorithm>
#include <optional>

#include "base/control_characters.hpp"
#include "context/context.hpp"

namespace quorvan {

namespace {

// Waits for keys: received radio data is left in the port, but the transmitter's guard and the
// clients of the shared radio port are served meanwhile.
KeyCode nextKey(Context& ctx) {
  for (;;) {
    if (std::optional<KeyCode> key = ctx.platform().readKey()) return *key;
    ctx.serviceTransmitGuard();
    ctx.serviceClients();
    if (std::optional<KeyCode> key = ctx.platform().readKey()) return *key;
    ctx.present();
    ctx.waitForInput(WaitFor::Keys, std::nullopt);
  }
}

bool isPrintable(const KeyCode& key) {
  return key.text.size() == 1 && !isControlCharacter(key.text[0]);
}

}  // namespace

std::string readLine(Context& ctx, std::size_t maxLength) {
  Screen& s = ctx.screen();
  const Position start = s.cursor();
  const Colours colours = s.colours();
  // How many characters fit on the row from the starting column.
  const std::size_t room = static_cast<std::size_t>(Screen::kCols - start.col + 1);
  std::string line;

  const auto placeCursor = [&] {
    const int shown = static_cast<int>(std::min(line.size(), room));
    s.moveTo(start.row, std::min(start.col + shown, Screen::kCols));
    s.setColours(colours);
  };

  for (;;) {
    const KeyCode key = nextKey(ctx);
    if (key.text.size() != 1) continue;
    const char c = key.text[0];
    if (c == kEnter) return line;
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      if (line.size() < room) {
        s.writeAt(start.row, start.col + static_cast<int>(line.size()), colours.fg, colours.bg,
                  " ");
      }
      placeCursor();
      continue;
    }
    if (!isPrintable(key) || line.size() >= maxLength) continue;
    if (line.size() < room) {
      s.writeAt(start.row, start.col + static_cast<int>(line.size()), colours.fg, colours.bg,
                key.text);
    }
    line += c;
    placeCursor();
  }
}

}  // namespace quorvan
