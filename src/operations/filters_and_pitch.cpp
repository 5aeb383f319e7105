// The filter and CW pitch menus (keys F and P) and the filter and pitch fields of the panel.
#include "operations/filters_and_pitch.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/basic_text.hpp"
#include "core/context.hpp"
#include "display/main_display.hpp"
#include "link/answer_store.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kIf883Prompt =
    "8.83 I.F. : (1) NONE   (2) 2.7K   (3) 500 HZ   (4) 270 HZ  ?";
constexpr std::string_view kIf455Prompt = "455 I.F. : (1) 12K   (2) 6K   (3) 2.7K   (4) 500 HZ  ?";
constexpr std::string_view kPitchPrompt =
    "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?";

struct MenuEntry {
  char key;
  std::string_view code;
};

constexpr std::array<MenuEntry, 4> kIf883Menu = {{
    {'1', "002"},  // NONE
    {'2', "007"},  // 2.7K
    {'3', "009"},  // 500 HZ
    {'4', "010"},  // 270 HZ
}};
constexpr std::array<MenuEntry, 4> kIf455Menu = {{
    {'1', "002"},  // 12K
    {'2', "005"},  // 6K
    {'3', "007"},  // 2.7K
    {'4', "009"},  // 500 HZ
}};
constexpr std::array<MenuEntry, 5> kPitchMenu = {{
    {'1', "02"},  // 500 HZ
    {'2', "04"},  // 600 HZ
    {'3', "06"},  // 700 HZ
    {'4', "08"},  // 800 HZ
    {'5', "12"},  // 1000 HZ
}};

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

// Keys are taken as they come, typed ahead or not, until one the menu offers; there is no way
// out without a choice.
std::string_view readMenuCode(Context& ctx, std::span<const MenuEntry> menu) {
  for (;;) {
    const char first = static_cast<char>(ctx.waitKey().firstCode());
    for (const MenuEntry& entry : menu) {
      if (entry.key == first) return entry.code;
    }
  }
}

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

void selectFilters(Context& ctx, const KeyCode&) {
  Screen& s = ctx.screen();
  // Written over whatever row 13 shows; the 455 kHz menu clears the row first.
  s.writeAt(kPromptRow, 2, 15, 3, kIf883Prompt);
  const std::string_view if883 = readMenuCode(ctx, kIf883Menu);
  clearPromptLine(s);
  s.writeAt(kPromptRow, 2, 15, 3, kIf455Prompt);
  const std::string_view if455 = readMenuCode(ctx, kIf455Menu);
  clearPromptLine(s);
  // The upper-case FL sets the filters; the lower-case fl; asks for them back.
  ctx.state().pendingCommand = "FL" + std::string(if883) + std::string(if455) + ";" + "fl;";
}

void selectCwPitch(Context& ctx, const KeyCode&) {
  Screen& s = ctx.screen();
  clearPromptLine(s);
  s.writeAt(kPromptRow, 2, 15, 3, kPitchPrompt);
  const std::string_view code = readMenuCode(ctx, kPitchMenu);
  clearPromptLine(s);
  ctx.state().pendingCommand = "pt" + std::string(code) + ";" + "pt;";
}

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
