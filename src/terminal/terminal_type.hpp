// Whether the terminal's type (TERM) lets the program draw its panel: the panel is painted cell
// by cell at addressed places, so a terminal that cannot place its cursor (TERM=dumb, a
// printing terminal, or a type curses does not know) would get the panel's text run together
// and escape sequences it does not understand. Told in words before the terminal is taken over.
#pragma once

#include <optional>
#include <string>

namespace quorvan {

// What keeps the type from showing the panel, as one line without the program's name; none when
// it can. terminalType: a terminfo name, or null for $TERM. fd: the terminal's descriptor.
std::optional<std::string> terminalTypeProblem(const char* terminalType, int fd);

}  // namespace quorvan
