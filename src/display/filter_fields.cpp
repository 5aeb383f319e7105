// The filter and CW pitch fields of the panel: the two IF filters on row 4 and the CW pitch on
// row 8, always as the radio's latest FL and PT answers report them.
#include "display/filter_fields.hpp"

#include <array>
#include <string>
#include <string_view>

#include "base/basic_text.hpp"
#include "context/context.hpp"
#include "protocol/answer_assembly.hpp"

namespace quorvan {

namespace {

// What the two filter fields show for a reported code; nullptr: the code itself. The two
// columns differ: each knows a code its own menu does not offer ("005" and "003").
struct FilterName {
  std::string_view code;
  const char* if883;
  const char* if455;
};
constexpr std::array<FilterName, 7> kFilterNames = {{
    {"000", "     ", "     "},
    {"002", "     ", " 12k "},
    {"003", nullptr, "  6K "},
    {"005", " 6K  ", " 6K  "},
    {"007", " 2.7K", " 2.7K"},
    {"009", " 500 ", " 500 "},
    {"010", " 270 ", nullptr},
}};

// The pitch in hertz for each pitch code (400 Hz + 50 Hz per step).
struct PitchName {
  std::string_view code;
  std::string_view hertz;
};
constexpr std::array<PitchName, 13> kPitchNames = {{
    {"00", "400"},
    {"01", "450"},
    {"02", "500"},
    {"03", "550"},
    {"04", "600"},
    {"05", "650"},
    {"06", "700"},
    {"07", "750"},
    {"08", "800"},
    {"09", "850"},
    {"10", "900"},
    {"11", "950"},
    {"12", "1000"},
}};

constexpr int kFilterRow = 4;
constexpr int kIf883Column = 25;  // under the caption "8.83" of the S-meter scale line
constexpr int kIf455Column = 31;  // under "455"
constexpr int kPitchRow = 8;
constexpr int kPitchColumn = 20;

enum class FilterIf { Mhz883, Khz455 };

std::string filterText(std::string_view code, FilterIf which) {
  for (const FilterName& name : kFilterNames) {
    if (name.code != code) continue;
    const char* text = which == FilterIf::Mhz883 ? name.if883 : name.if455;
    if (text != nullptr) return text;
  }
  return std::string(code);
}

std::string pitchText(std::string_view code) {
  for (const PitchName& name : kPitchNames) {
    if (name.code == code) return std::string(name.hertz);
  }
  return std::string(code);
}

void writeUnlessEmpty(Screen& s, int row, int col, std::string_view text) {
  if (!text.empty()) s.writeAt(row, col, 0, 15, text);
}

}  // namespace

void showFiltersAndPitch(Context& ctx) {
  Screen& s = ctx.screen();
  const AnswerStore& answers = ctx.state().reception.answers;

  const std::string filters = fieldAt(answers.slot(AnswerHead::FL), 1, 8);
  writeUnlessEmpty(s, kFilterRow, kIf883Column,
                   filterText(fieldAt(filters, 3, 3), FilterIf::Mhz883));
  writeUnlessEmpty(s, kFilterRow, kIf455Column,
                   filterText(fieldAt(filters, 6, 3), FilterIf::Khz455));

  // Before the first PT answer the field is left as it is.
  const std::string pitch = pitchText(fieldAt(answers.slot(AnswerHead::PT), 3, 2));
  if (pitch.empty()) return;
  s.writeAt(kPitchRow, kPitchColumn, 13, 0, "        ");
  s.writeAt(kPitchRow, kPitchColumn, 13, 0, "CWP-" + pitch);
}

}  // namespace quorvan
