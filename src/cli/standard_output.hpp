// Writing a text whole to a file descriptor (standard output for the exports), with the
// system's reason when it fails: a full disk, a closed pipe, a device that refuses.
#pragma once

#include <string_view>

namespace quorvan {

// Writes all of the text, going on after short writes and interruptions. Throws
// std::system_error carrying the errno of the write that failed.
void writeWhole(int fd, std::string_view text);

}  // namespace quorvan
