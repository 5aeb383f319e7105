// The terminal type looked up in terminfo, and given back.
#include "terminal/terminal_type.hpp"

#include <cstdlib>

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

#include "base/named_text.hpp"

namespace quorvan {

namespace {

constexpr const char* kSetTerm = "set TERM to your terminal's type, such as xterm-256color";

// Whether the type's terminfo entry can address the cursor (cup), or none when terminfo has no
// entry for it. The entry is read without touching the terminal, and let go again.
std::optional<bool> placesTheCursor(const char* type, int fd) {
  TERMINAL* before = cur_term;
  int found = 0;
  if (setupterm(const_cast<char*>(type), fd, &found) != OK) {
    // found: 1 for a printing terminal, which places no cursor; 0 or -1 for no entry.
    if (found == 1) return false;
    return std::nullopt;
  }
  const char* address = tigetstr(const_cast<char*>("cup"));
  const bool places = address != nullptr && address != reinterpret_cast<const char*>(-1);
  TERMINAL* made = set_curterm(before);
  del_curterm(made);
  return places;
}

}  // namespace

std::optional<std::string> terminalTypeProblem(const char* terminalType, int fd) {
  const char* type = terminalType != nullptr ? terminalType : std::getenv("TERM");
  if (type == nullptr || type[0] == '\0') {
    return std::string("TERM is not set, so the terminal's type is unknown; ") + kSetTerm;
  }
  const auto places = placesTheCursor(type, fd);
  if (!places) {
    return "the terminal type " + quotedText(type) + " (TERM) is not in this system's terminfo; " +
           kSetTerm + " (Debian's ncurses-term has more types)";
  }
  if (!*places) {
    return "the terminal type " + quotedText(type) +
           " (TERM) cannot place the cursor, which the panel needs; run QUORVAN in a terminal "
           "that can, such as xterm (TERM=xterm-256color)";
  }
  return std::nullopt;
}

}  // namespace quorvan
