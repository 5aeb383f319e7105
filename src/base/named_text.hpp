// Text from outside (a settings file, the command line, the environment) as a message names it:
// short, and in characters that a terminal shows as they are. A message that quoted a line of
// megabytes whole would bury what it says, and one byte of a control character or of broken
// UTF-8 could move the terminal's cursor or show as something else than the file holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvan {

// The most characters of a text a message names.
inline constexpr std::size_t kMostCharactersNamed = 80;

// The text as a message shows it: its first `most` characters (a UTF-8 character counts as one,
// and so does a byte shown as \xNN), followed by "..." when the text goes on. Each byte of the
// following is shown as \xNN: a control character (0x00-0x1F, DEL, and U+0080-U+009F), a
// character that shows nothing yet changes the text around it (the byte-order mark U+FEFF, the
// zero-width and direction marks U+200B-U+200F, U+202A-U+202E and U+2060-U+206F, the line and
// paragraph separators), and a byte that is no part of a valid UTF-8 character (a Latin-1 é).
std::string shownText(std::string_view text, std::size_t most = kMostCharactersNamed);

// The same between quotes: 'text', or 'its first characters'... when cut.
std::string quotedText(std::string_view text, char quote = '\'');

// The most characters of a file's name a message shows: the longest path Linux opens
// (PATH_MAX), so that a name the system could open is shown whole.
inline constexpr std::size_t kMostFileNameCharacters = 4096;

// A file's name, or a message about one, as a message shows it: whole up to
// kMostFileNameCharacters, with the bytes shownText shows as \xNN so.
std::string shownFileName(std::string_view name);

}  // namespace quorvan
