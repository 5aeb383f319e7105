// Bytes from outside (the radio's line, a network client) as text that shows every byte and
// moves no terminal's cursor: for the byte trace and the link probe, which a user pastes into a
// bug report.
#pragma once

#include <string>
#include <string_view>

namespace quorvan {

// Printable ASCII as it is, except a backslash, which is doubled; a line feed, carriage return
// and tab as \n, \r and \t; every other byte as \xNN (two upper-case hex digits).
std::string visibleBytes(std::string_view bytes);

}  // namespace quorvan
