// The text of ADIF's string fields in its two forms. The ADI form holds ASCII alone (32 to 126):
// a reader that counts a field's length in characters and one that counts bytes would read a
// text beyond ASCII differently. So each character of the PC character set a logbook field can
// hold is given its ASCII form: a letter loses its marks (ö is o), a ligature is spelt out (ß is
// ss), a sign becomes the ASCII one for it (½ is 1/2), and a character with no ASCII form is
// "?". The ADX form is XML in UTF-8, where the text stands whole with &, < and > escaped. Pure
// text work on UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorvan {

// The text in printable ASCII: each character beyond ASCII by its ASCII form. A byte that
// starts no valid UTF-8 sequence counts as a character with no ASCII form.
std::string adifAscii(std::string_view utf8);

// The text as XML character data: &, < and > escaped; a byte that starts no valid UTF-8
// sequence becomes U+FFFD, so that the XML is always well formed UTF-8.
std::string xmlText(std::string_view utf8);

}  // namespace quorvan
