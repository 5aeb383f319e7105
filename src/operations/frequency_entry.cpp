// The A/B frequency entry: the typed megahertz text, its value in 10 Hz units and the
// frequency-set command built from that value's NumberText.
#include "operations/frequency_entry.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "base/number_text.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "display/prompt_bar.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan {

namespace {

constexpr int kEditorPromptRow = kPromptBarRow;
constexpr int kInputCol = 47;
constexpr std::size_t kMaxTypedCharacters = 8;
constexpr float kTenHertzUnitsPerMegahertz = 100000;

struct VfoPrompt {
  std::string_view command;
  std::string_view prompt;
};

constexpr auto kVfoPrompts = std::to_array<VfoPrompt>({
    {"FA", "ENTER VFO:A FREQUENCY (use one decimal pt) :"},
    {"FB", "ENTER VFO:B FREQUENCY (use one decimal pt) :"},
});

// The seven frequency digits from a NumberText of 5 to 7 digits (its length counts the
// leading blank).
struct LengthRule {
  std::size_t length;
  std::string_view zeros;
};

constexpr auto kLengthRules = std::to_array<LengthRule>({
    {8, ""},
    {7, "0"},
    {6, "00"},
});

bool acceptedCharacter(const KeyCode& key) {
  return key.firstCode() >= '.' && key.firstCode() <= '9';
}

// The decimal number at the start of the text: digits with at most one point; a "/" or a
// second point ends it. No number at all is 0.
float leadingDecimalValue(std::string_view typed) {
  std::size_t end = 0;
  bool point = false;
  for (; end < typed.size(); ++end) {
    const char c = typed[end];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
  }
  float value = 0;
  // from_chars does not depend on the locale's decimal point.
  const std::string_view number = typed.substr(0, end);
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc{}) {
    return 0;
  }
  return value;
}

// More than five decimal places give a count of 10 Hz units with a fraction; it is rounded to
// whole units so that the radio only ever gets digits.
std::string tenHertzUnitsText(float megahertz) {
  return numberText(std::round(megahertz * kTenHertzUnitsPerMegahertz));
}

}  // namespace

std::string sevenFrequencyDigits(const std::string& unitsText) {
  // From 100 MHz up the NumberText is in exponent form; " 1E+07" has the length of a 5-digit
  // count, but its letters must never go into a command.
  const bool whole = unitsText.find_first_not_of("0123456789", 1) == std::string::npos;
  if (!whole) return {};
  for (const LengthRule& rule : kLengthRules) {
    if (unitsText.size() == rule.length) return std::string(rule.zeros) + unitsText.substr(1);
  }
  return {};
}

int frequencyPromptRow(const ProgramState& state) {
  return state.editorPromptMode ? kEditorPromptRow : kPromptRow;
}

void clearFrequencyPromptRow(Context& ctx) {
  if (ctx.state().editorPromptMode) {
    clearPromptBar(ctx.screen());
  } else {
    clearPromptLine(ctx.screen());
  }
}

std::string enterFrequency(Context& ctx, const KeyTableEntry& entry, const KeyCode&) {
  // The row is not cleared first: what stands after column 45 stays until the entry ends.
  for (const VfoPrompt& p : kVfoPrompts) {
    if (entry.preset == p.command) ctx.screen().writeAt(kPromptRow, 2, 15, 3, p.prompt);
  }
  const std::string digits = sevenFrequencyDigits(readFrequencyText(ctx));
  if (digits.empty()) return {};
  // The seven digits count 10 Hz units; the preset names the VFO.
  return frequencyCommand(entry.preset.back(), std::stoll(digits) * 10);
}

namespace {

enum class Escape { Ignored, Leaves };

std::optional<std::string> readTypedFrequency(Context& ctx, Escape escape) {
  Screen& s = ctx.screen();
  s.moveTo(frequencyPromptRow(ctx.state()), kInputCol);
  std::string typed;
  bool left = false;
  for (;;) {
    const KeyCode key = ctx.waitKey();
    if (key.firstCode() == kEnter) break;
    if (key.firstCode() == kEscape && escape == Escape::Leaves) {
      left = true;
      break;
    }
    if (!acceptedCharacter(key)) continue;
    typed += key.text;
    s.write(key.text);
    if (typed.size() >= kMaxTypedCharacters) break;
  }
  clearFrequencyPromptRow(ctx);
  s.setColours(7, 0);
  if (left) return std::nullopt;
  return tenHertzUnitsText(leadingDecimalValue(typed));
}

}  // namespace

std::string readFrequencyText(Context& ctx) {
  return *readTypedFrequency(ctx, Escape::Ignored);
}

std::optional<std::string> readFrequencyTextOrEscape(Context& ctx) {
  return readTypedFrequency(ctx, Escape::Leaves);
}

}  // namespace quorvan
