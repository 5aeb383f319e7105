// The filter and CW pitch menus (keys F and P).
#include "operations/filters_and_pitch.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/basic_text.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "protocol/radio_commands.hpp"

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

constexpr auto kIf883Menu = std::to_array<MenuEntry>({
    {'1', "002"},  // NONE
    {'2', "007"},  // 2.7K
    {'3', "009"},  // 500 HZ
    {'4', "010"},  // 270 HZ
});
constexpr auto kIf455Menu = std::to_array<MenuEntry>({
    {'1', "002"},  // 12K
    {'2', "005"},  // 6K
    {'3', "007"},  // 2.7K
    {'4', "009"},  // 500 HZ
});
constexpr auto kPitchMenu = std::to_array<MenuEntry>({
    {'1', "02"},  // 500 HZ
    {'2', "04"},  // 600 HZ
    {'3', "06"},  // 700 HZ
    {'4', "08"},  // 800 HZ
    {'5', "12"},  // 1000 HZ
});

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

}  // namespace

std::string selectFilters(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  Screen& s = ctx.screen();
  // Written over whatever row 13 shows; the 455 kHz menu clears the row first.
  s.writeAt(kPromptRow, 2, 15, 3, kIf883Prompt);
  const std::string_view if883 = readMenuCode(ctx, kIf883Menu);
  clearPromptLine(s);
  s.writeAt(kPromptRow, 2, 15, 3, kIf455Prompt);
  const std::string_view if455 = readMenuCode(ctx, kIf455Menu);
  clearPromptLine(s);
  // The upper-case FL sets the filters; the lower-case fl; asks for them back.
  return filtersCommand(std::string(if883) + std::string(if455)) + "fl;";
}

std::string selectCwPitch(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  Screen& s = ctx.screen();
  clearPromptLine(s);
  s.writeAt(kPromptRow, 2, 15, 3, kPitchPrompt);
  const std::string_view code = readMenuCode(ctx, kPitchMenu);
  clearPromptLine(s);
  return lowerCase(pitchCommand(static_cast<int>(leadingNumber(code)))) + "pt;";
}

}  // namespace quorvan
