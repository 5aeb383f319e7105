/*
 * Finds an indicator by its code in kPanelIndicators and paints or blanks it on row 8.
 */
#include "display/indicators.hpp"

#include <cctype>
#include <string>

namespace quorvan {

namespace {

constexpr int kIndicatorRow = 8;

}  // namespace

const PanelIndicator* indicatorFor(std::string_view code) {
  if (code.size() != 2) return nullptr;
  for (const PanelIndicator& indicator : kPanelIndicators) {
    // Only the incoming code is lowered, so table codes must be lower case; the cast keeps
    // negative char values away from tolower.
    const bool same = std::tolower(static_cast<unsigned char>(code[0])) == indicator.code[0] &&
                      std::tolower(static_cast<unsigned char>(code[1])) == indicator.code[1];
    if (same) return &indicator;
  }
  return nullptr;
}

void paintIndicator(Screen& s, const PanelIndicator& indicator, bool on) {
  if (on) {
    s.writeAt(kIndicatorRow, indicator.col, indicator.fg, 0, indicator.text);
  } else {
    // The blanks match the text's length: "AIP" clears columns 13 to 15 and nothing beside them.
    s.writeAt(kIndicatorRow, indicator.col, 0, 0, std::string(indicator.text.size(), ' '));
  }
}

}  // namespace quorvan
