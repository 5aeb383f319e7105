// The list of the shared radio's clients (Alt-C), a full-screen sub-screen in the layout of the
// logbook listings: the title on row 1 in white on red, the prompt bar on row 2, then the
// clients of both shared ports in the order they connected, two rows each from row 4 (the
// client's row, then its last set), and on row 24 who holds the transmitter. Painted from a
// picture of who uses the radio, so that it can be painted again whenever the picture changes.
#pragma once

#include <optional>
#include <string_view>

#include "context/client_listing.hpp"
#include "screen/screen.hpp"

namespace quorvan {

// The most clients the list shows; with more, the last of these places says how many more.
inline constexpr int kClientsShown = 10;

inline constexpr std::string_view kClientListTitle = " SHARED RADIO CLIENTS ";
inline constexpr std::string_view kClientListPrompt = "PRESS ANY KEY TO RETURN TO RADIO DISPLAY";
inline constexpr int kClientListPromptColumn = 20;

// Paints the whole screen; use is none when the radio is not shared.
void paintClientList(Screen& screen, const std::optional<SharedRadioUse>& use);

}  // namespace quorvan
