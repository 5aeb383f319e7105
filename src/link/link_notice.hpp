// What the panel says about the link beyond the radio's own fields, on row 25 of the
// MainDisplay; this is the one place that decides what row 25 carries. For a moment after a
// keying reached the transmit time limit and "RX;" was sent, row 25 says so; for a moment after a
// client of the shared port left the transmitter keyed and "RX;" was sent for it, likewise;
// otherwise, for a few seconds after the MainDisplay first shows in a run whose shared ports
// can be reached from beyond this computer, row 25 says that; otherwise, while the radio has
// been asked and has sent nothing for the answer time, the no-answer notice stands there (it
// goes with the next character received). Never over a
// sub-screen or a listing (nor the memory-database screens, while received data is dropped): a
// notice still due comes back when the MainDisplay does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

class Context;

inline constexpr std::string_view kNoAnswerNotice = " NO ANSWER FROM THE RADIO ";
inline constexpr std::string_view kClientKeyReleasedNotice =
    " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT ";
inline constexpr std::string_view kTransmitLimitNotice = " TRANSMIT TIME LIMIT: RX SENT ";

// The notice that the shared ports are open beyond this computer, naming their endpoints
// ("0.0.0.0:4532"), or only their TCP ports where the endpoints do not fit on the row; empty
// for none.
std::string sharedBeyondNotice(const std::vector<std::string>& endpoints);

// Installed as the Context's link notice: runs before every showing of the screen.
void keepLinkNotice(Context& ctx);

}  // namespace quorvan
