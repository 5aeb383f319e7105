// The fixed frame of the MainDisplay (the grey panel, the black display window, the step
// brackets, the maker's label, the key blocks, the title bar and the PromptLine), help page 1
// and the PromptLine clear. The radio's values are written into the frame by the field painters.
#pragma once

#include <string_view>

#include "screen/screen.hpp"

namespace quorvan {

inline constexpr int kPromptRow = 13;
// The row between the PromptLine and the help texts, which the MainDisplay leaves black.
inline constexpr int kSpareRow = 14;
inline constexpr std::string_view kBlankLine =
    "                                                                                ";
inline constexpr std::string_view kModelLabel = "KENWOOD HF TRANSCEIVER TS-450S";

// Draws rows 1 to 13. Expects a screen cleared to black with the cursor at (1,1). stepLabel is
// the 7-character text of the tuning step in use.
void drawMainDisplay(Screen& screen, std::string_view stepLabel);
// Clears rows 15-24 and writes help page 1.
void showHelpPage1(Screen& screen);
// Row 13 becomes plain cyan.
void clearPromptLine(Screen& screen);
// The way back from every full-screen sub-screen: clear, frame, help page 1.
void redrawMainDisplay(Screen& screen, std::string_view stepLabel);
// Whether the MainDisplay is on the screen: its title bar stands on row 12 (every full-screen
// sub-screen clears it away).
bool mainDisplayIsShown(const Screen& screen);

}  // namespace quorvan
