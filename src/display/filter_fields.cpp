// The filter and CW pitch fields of the panel: the two IF filters on row 4 and the CW pitch on
// row 8, always as the radio's latest FL and PT answers report them.
#include "display/filter_fields.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "context/context.hpp"
#include "protocol/radio_facts.hpp"

namespace quorvan {

namespace {

// What the two filter fields show for a reported code; nullptr: the code itself. The two
// columns differ: each knows a code its own menu does not offer (5 and 3).
struct FilterName {
  int code;
  const char* if883;
  const char* if455;
};
constexpr auto kFilterNames = std::to_array<FilterName>({
    {0, "     ", "     "},
    {2, "     ", " 12k "},
    {3, nullptr, "  6K "},
    {5, " 6K  ", " 6K  "},
    {7, " 2.7K", " 2.7K"},
    {9, " 500 ", " 500 "},
    {10, " 270 ", nullptr},
});

constexpr int kFilterRow = 4;
constexpr int kIf883Column = 25;  // under the caption "8.83" of the S-meter scale line
constexpr int kIf455Column = 31;  // under "455"
constexpr int kPitchRow = 8;
constexpr int kPitchColumn = 20;

enum class FilterIf { Mhz883, Khz455 };

// A code the tables do not know is shown as the radio sent it, so that an unexpected answer stays
// visible rather than blank.
std::string codeText(int code, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*d", digits, code);
  return text;
}

std::string filterText(int code, FilterIf which) {
  for (const FilterName& name : kFilterNames) {
    if (name.code != code) continue;
    const char* text = which == FilterIf::Mhz883 ? name.if883 : name.if455;
    if (text != nullptr) return text;
  }
  return codeText(code, 3);
}

// The pitch in hertz for a reported code, 0 to 12; any other code as it came.
std::string pitchText(int code) {
  constexpr int kHighestCode = (kHighestPitchHz - kLowestPitchHz) / kPitchStepHz;
  if (code < 0 || code > kHighestCode) return codeText(code, 2);
  return std::to_string(pitchHertzOf(code));
}

}  // namespace

void showFiltersAndPitch(Context& ctx) {
  Screen& s = ctx.screen();
  const RadioReports& reports = ctx.state().reception.reports;

  // Before the first FL answer the fields are left as they are.
  if (const auto& filters = reports.filters) {
    s.writeAt(kFilterRow, kIf883Column, 0, 15, filterText(filters->if883, FilterIf::Mhz883));
    s.writeAt(kFilterRow, kIf455Column, 0, 15, filterText(filters->if455, FilterIf::Khz455));
  }

  // Before the first PT answer the field is left as it is.
  if (!reports.pitch) return;
  s.writeAt(kPitchRow, kPitchColumn, 13, 0, "        ");
  s.writeAt(kPitchRow, kPitchColumn, 13, 0, "CWP-" + pitchText(reports.pitch->code));
}

}  // namespace quorvan
