// The mode, function and memory-channel prompts of keys F1 to F4.
#include "operations/selections.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "operations/status_digits.hpp"
#include "protocol/radio_commands.hpp"
#include "screen/glyphs.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kModePrompt =
    " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?";
constexpr std::string_view kFunctionPrompt =
    " FUNCTION:  (1) VFO-A      (2) VFO-B      (3) MEMORY     ?";
constexpr std::string_view kChannelPrompt = "MEMORY CHANNEL (Enter 2 Digits) ? :";
constexpr int kChannelDigitColumn = 37;  // right after the channel prompt

// The transmit-source marker stands in this column of row 4 (VFO A), 5 (VFO B) or 6 (memory).
constexpr int kTransmitMarkerColumn = 59;
constexpr std::array kSourceRows = {4, 5, 6};

struct TransmitChoice {
  char key;
  std::string_view command;
  int markerRow;
};
constexpr auto kTransmitChoices = std::to_array<TransmitChoice>({
    {'1', "ft0;", 4},
    {'2', "ft1;", 5},
    {'3', "ft2;", 6},
});

struct ReceiveChoice {
  char key;
  std::string_view command;  // empty: the memory channel the radio reports, read back first
};
constexpr auto kReceiveChoices = std::to_array<ReceiveChoice>({
    {'1', "fr0;"},
    {'2', "fr1;"},
    {'3', ""},
});

// A choice key between first and last. Keys typed ahead are thrown away before every wait, also
// after an ignored key.
char readChoiceKey(Context& ctx, char first, char last) {
  for (;;) {
    const std::uint8_t code = ctx.discardThenWaitKey().firstCode();
    if (code >= static_cast<std::uint8_t>(first) && code <= static_cast<std::uint8_t>(last)) {
      return static_cast<char>(code);
    }
  }
}

// A digit, or none for Esc; a key typed ahead is taken.
std::optional<char> readDigitOrEscape(Context& ctx) {
  for (;;) {
    const std::uint8_t code = ctx.waitKey().firstCode();
    if (code >= '0' && code <= '9') return static_cast<char>(code);
    if (code == kEscape) return std::nullopt;
  }
}

void showPrompt(Screen& s, int col, std::string_view prompt) {
  clearPromptLine(s);
  s.writeAt(kPromptRow, col, 15, 3, prompt);
}

void blankTransmitMarker(Screen& s, int row) {
  s.writeAt(row, kTransmitMarkerColumn, 0, 0, " ");
}

// The marker goes up first, then the other two rows are blanked.
void moveTransmitMarker(Screen& s, int markerRow) {
  s.writeAt(markerRow, kTransmitMarkerColumn, 11, 0, std::string_view(&glyph::kMarkerLeft, 1));
  for (int row : kSourceRows) {
    if (row != markerRow) blankTransmitMarker(s, row);
  }
}

std::string transmitCommand(Screen& s, char key) {
  for (const TransmitChoice& choice : kTransmitChoices) {
    if (choice.key != key) continue;
    moveTransmitMarker(s, choice.markerRow);
    return std::string(choice.command);
  }
  return {};
}

// Choosing a receive source takes the transmit-source marker away.
std::string receiveCommand(Context& ctx, char key) {
  std::string command;
  for (const ReceiveChoice& choice : kReceiveChoices) {
    if (choice.key != key) continue;
    if (!choice.command.empty()) {
      command = choice.command;
    } else {
      // Reading the channel makes the radio report its contents before reception moves there.
      command = "mr" + splitDigit(ctx.state()) + " " + channelDigits(ctx.state()) + ";" + "fr2;";
    }
  }
  for (int row : kSourceRows) blankTransmitMarker(ctx.screen(), row);
  return command;
}

}  // namespace

std::string selectFunction(Context& ctx, const KeyTableEntry& entry, const KeyCode&) {
  Screen& s = ctx.screen();
  showPrompt(s, 1, kFunctionPrompt);
  const char key = readChoiceKey(ctx, '1', '3');
  std::string command = entry.preset == "ft" ? transmitCommand(s, key) : receiveCommand(ctx, key);
  clearPromptLine(s);
  return command;
}

std::string selectMemoryChannel(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  Screen& s = ctx.screen();
  showPrompt(s, 2, kChannelPrompt);
  std::string digits;
  for (int col = kChannelDigitColumn; col < kChannelDigitColumn + 2; ++col) {
    const std::optional<char> digit = readDigitOrEscape(ctx);
    if (!digit) {
      clearPromptLine(s);
      return {};
    }
    s.writeAt(kPromptRow, col, 15, 3, std::string_view(&*digit, 1));
    digits += *digit;
  }
  clearPromptLine(s);
  // The channel, memory reception, and an empty command that the radio takes as the end of
  // the selection.
  return lowerCase(memoryChannelCommand(std::stoi(digits)) + selectCommand('2')) + ";";
}

std::string selectMode(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  Screen& s = ctx.screen();
  showPrompt(s, 1, kModePrompt);
  const char digit = readChoiceKey(ctx, '1', '6');
  clearPromptLine(s);
  return lowerCase(modeSetCommand(digit));
}

}  // namespace quorvan
