#include "display/status_fields.hpp"

#include <array>

#include "base/basic_text.hpp"
#include "base/number_text.hpp"
#include "display/indicators.hpp"
#include "display/main_display.hpp"
#include "protocol/if_parsing.hpp"
#include "protocol/radio_facts.hpp"
#include "screen/glyphs.hpp"

namespace quorvan {

namespace {

struct ModeEntry {
  char digit;
  ModeText text;
};

constexpr auto kModeTexts = std::to_array<ModeEntry>({
    {'1', {"LSB  ", 14}},
    {'2', {"USB  ", 10}},
    {'3', {"CW   ", 13}},
    {'4', {"FM   ", 11}},
    {'5', {"AM   ", 12}},
    {'6', {"FSK  ", 15}},
    {'7', {"CW-R ", 13}},
    {'8', {"TUNE ", 4}},
    {'9', {"FSK-R", 15}},
});

constexpr std::string_view kEmptyChannelPlaceholder = "   .   .                    ";

int activeRowOf(std::string_view functionDigit) {
  if (functionDigit == "0") return 4;
  if (functionDigit == "1") return 5;
  if (functionDigit == "2") return 6;
  return 0;
}

}  // namespace

ModeText modeTextOf(std::string_view modeDigit) {
  if (modeDigit.size() == 1) {
    for (const ModeEntry& e : kModeTexts) {
      if (e.digit == modeDigit[0]) return e.text;
    }
  }
  return {"", 0};
}

void paintReportedIndicator(Screen& s, std::string_view answer) {
  // The radio reports AIP, frequency lock and fine step as "MX1", "LK0" and so on.
  const std::string_view head = answer.substr(0, 2);
  if (answer.size() < 3 || (head != "MX" && head != "LK" && head != "FS")) return;
  if (answer[2] != '0' && answer[2] != '1') return;
  paintIndicator(s, *indicatorFor(head), answer[2] == '1');
}

void paintChannelNotes(Screen& s, const MemoryTable& table, long channelIndex,
                       std::string_view functionDigit) {
  // A channel number outside the table has no notes.
  const MemoryChannelRecord* entry = channelIndex >= 0 && channelIndex <= 99
                                         ? &table[static_cast<std::size_t>(channelIndex)]
                                         : nullptr;
  if (entry == nullptr || entry->notes.empty()) {
    clearPromptLine(s);
    return;
  }
  if (functionDigit == "2") {
    clearPromptLine(s);
    // Notes longer than a file written by the program holds would run off the PromptLine
    // into the help area: the line stops at column 80.
    const std::string line = "MCHL " + entry->channel + ": " + entry->notes;
    s.writeAt(13, 2, 15, 3, line.substr(0, Screen::kCols - 1));
  }
}

int paintFrequencyLine(Screen& s, const IfStatus& st, std::string_view ifText) {
  int row = 0;
  s.setColours(15, 0);
  if (st.functionDigit == "0" || st.functionDigit == "1") {
    row = st.functionDigit == "0" ? 4 : 5;
    s.writeAt(row, 39, 15, 0, "VFO ");
    s.setColours(11, 0);
    s.write(st.functionDigit == "0" ? "A  - " : "B  - ");
  } else if (st.functionDigit == "2") {
    row = 6;
    s.writeAt(row, 39, 15, 0, "M.CH ");
    s.setColours(11, 0);
    s.write(st.channelDigits + " -");
  }
  if (row != 0) {
    s.setColours(15, 0);
    s.write(st.freqText);
  }
  if (reportsEmptyChannel(ifText)) {
    s.writeAt(6, 48, 7, 0, kEmptyChannelPlaceholder);
    row = 6;
  }
  return row;
}

void paintMode(Screen& s, int row, std::string_view modeDigit) {
  // A garbled function digit writes no line, and then no mode either.
  if (row == 0) return;
  const ModeText mode = modeTextOf(modeDigit);
  if (mode.text.empty()) return;
  s.writeAt(row, 72, mode.colour, 0, mode.text);
}

void paintMarkerAndSplit(Screen& s, std::string_view functionDigit, std::string_view splitDigit) {
  const int active = activeRowOf(functionDigit);
  if (active != 0) {
    s.setColours(11, 0);
    for (int row = 4; row <= 6; ++row) {
      s.moveTo(row, 37);
      s.write(row == active ? std::string_view(&glyph::kMarkerRight, 1) : std::string_view("  "));
    }
  }
  if (splitDigit == "1") {
    s.writeAt(3, 44, 12, 0, "SPLIT");
  } else {
    for (int row = 4; row <= 6; ++row) s.writeAt(row, 59, 0, 0, " ");
  }
  if (splitDigit == "0") s.writeAt(3, 44, 0, 0, "     ");
}

void paintToneArea(Screen& s, IfStatus& st, std::string_view ifText,
                   const std::string* mrToneDigits) {
  s.writeAt(8, 69, 0, 0, "         ");
  s.writeAt(8, 61, 0, 0, "      ");
  const bool onMemory = st.functionDigit == "2";
  if (onMemory && toneFlagOf(ifText) == "0") {
    s.writeAt(8, 69, 14, 0, "       ");
    return;
  }
  if (onMemory && reportsZeroFrequency(ifText)) {
    s.writeAt(8, 61, 0, 0, "       ");
    return;
  }
  if (onMemory) s.writeAt(8, 61, 12, 0, " TONE ");

  st.toneDigits = mrToneDigits != nullptr ? *mrToneDigits : toneDigitsOf(ifText);
  st.toneNumber = static_cast<float>(leadingNumber(st.toneDigits));
  const float tone = toneFrequency(st.toneNumber);
  std::string t = numberText(tone);
  if (t.size() < 5) t += "   ";
  if (st.modeDigit == "4" && tone != 0.0f) s.writeAt(8, 69, 11, 0, "PL" + t);
}

void paintRitXit(Screen& s, const IfStatus& st) {
  if (st.ritDigit == "1") s.writeAt(3, 62, 12, 0, "RIT");
  if (st.ritDigit == "0") s.writeAt(3, 62, 0, 0, "   ");
  if (st.xitDigit == "1") s.writeAt(3, 67, 12, 0, "XIT");
  if (st.xitDigit == "0") s.writeAt(3, 67, 0, 0, "   ");
  if (st.ritDigit == "1" || st.xitDigit == "1") {
    s.writeAt(5, 61, 15, 0, st.ritOffsetText);
  } else if (st.ritDigit == "0" && st.xitDigit == "0") {
    s.writeAt(5, 61, 0, 0, "         ");
  }
}

std::string shownFrequency(long long hertz) {
  return freqTextOf(static_cast<float>((hertz / 10) % 10'000'000));
}

void paintVfoRow(Screen& s, char functionDigit, long long hertz) {
  const int row = functionDigit == '0' ? 4 : 5;
  s.writeAt(row, 39, 15, 0, "VFO ");
  s.writeAt(row, 43, 11, 0, functionDigit == '0' ? "A  - " : "B  - ");
  s.writeAt(row, 48, 15, 0, shownFrequency(hertz));
}

void paintMemoryRow(Screen& s, const std::string& channelDigits, long long hertz,
                    std::string_view modeDigit) {
  s.writeAt(6, 39, 15, 0, "M.CH ");
  s.writeAt(6, 44, 11, 0, channelDigits + " -");
  if (hertz < 1000) {
    s.writeAt(6, 48, 7, 0, kEmptyChannelPlaceholder);
  } else {
    s.writeAt(6, 48, 15, 0, shownFrequency(hertz));
  }
  paintMode(s, 6, modeDigit);
}

void paintKnownFrequencyRow(Screen& s, int row, const FrequencyRow& known) {
  if (known.shown) {
    s.moveTo(row, 39);
    s.setColours(15, 0);
    if (row == 6) {
      s.write("M.CH ");
      s.setColours(11, 0);
      s.write(known.channelDigits + " -");
    } else {
      s.write("VFO ");
      s.setColours(11, 0);
      s.write(row == 4 ? "A  - " : "B  - ");
    }
    s.setColours(15, 0);
    s.write(known.frequencyText);
  }
  if (row == 6 && known.emptyChannel) s.writeAt(6, 48, 7, 0, kEmptyChannelPlaceholder);
  paintMode(s, row, known.modeDigit);
}

void paintTransmit(Screen& s, std::string_view txRxDigit) {
  if (txRxDigit == "0") s.writeAt(8, 5, 10, 0, "RCVE");
  if (txRxDigit == "1") s.writeAt(8, 5, 12, 0, "XMIT");
}

}  // namespace quorvan
