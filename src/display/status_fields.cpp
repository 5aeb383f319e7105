/*
 * Turns decoded radio answers into text at fixed cells between rows 3 and 13. The painters keep no
 * state of their own; what they need comes in as arguments, and the tone number goes out through
 * one. paintFrequencyLine returns a row in the form paintMode takes, so the frequency is painted
 * before the mode. Four functions lay out the frequency rows with the same columns, so a change of
 * layout has to be made in each of them.
 */
#include "display/status_fields.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "base/number_text.hpp"
#include "display/indicators.hpp"
#include "display/main_display.hpp"
#include "display/status_texts.hpp"
#include "protocol/radio_facts.hpp"
#include "screen/glyphs.hpp"

namespace quorvan {

namespace {

// Written from column 48, its trailing blanks run over the mode cells at column 72, so the mode
// has to be painted after it.
constexpr std::string_view kEmptyChannelPlaceholder = "   .   .                    ";

// The tone area's own test of an empty channel: the digits from the 1 GHz to the 100 Hz digit
// are all zero.
constexpr long long kZeroFrequencyBelowHz = 100;

// The radio reports AIP, frequency lock and fine step in answers of their own.
struct ReportedIndicator {
  RadioSwitch which;
  std::string_view code;  // the indicator's
};
// Each code here must also stand in kPanelIndicators, because paintReportedIndicator dereferences
// what indicatorFor returns.
constexpr auto kReportedIndicators = std::to_array<ReportedIndicator>({
    {RadioSwitch::Aip, "mx"},
    {RadioSwitch::Lock, "lk"},
    {RadioSwitch::FineStep, "fs"},
});

// 0 stands for a function without a row; the callers then leave the frequency lines and the marker
// as they are.
int activeRowOf(RadioFunction function) {
  switch (function) {
    case RadioFunction::VfoA:
      return 4;
    case RadioFunction::VfoB:
      return 5;
    case RadioFunction::Memory:
      return 6;
  }
  return 0;
}

// Channel 7 gives "07". With two digits "M.CH 07 -" fills nine cells, as "VFO A  - " does, so the
// frequency starts at column 48 on all three rows.
std::string channelText(int channel) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", channel % 100);
  return text;
}

}  // namespace

void paintReportedIndicator(Screen& s, const RadioAnswer& answer) {
  const auto* report = std::get_if<SwitchReport>(&answer);
  if (report == nullptr) return;
  for (const ReportedIndicator& r : kReportedIndicators) {
    if (r.which == report->which) paintIndicator(s, *indicatorFor(r.code), report->on);
  }
}

// A channel without notes clears row 13 whatever the radio receives on; one with notes leaves the
// row untouched unless onMemory is set.
void paintChannelNotes(Screen& s, const MemoryTable& table, int channelIndex, bool onMemory) {
  // A channel number outside the table has no notes.
  const MemoryChannelRecord* entry = channelIndex >= 0 && channelIndex <= 99
                                         ? &table[static_cast<std::size_t>(channelIndex)]
                                         : nullptr;
  if (entry == nullptr || entry->notes.empty()) {
    clearPromptLine(s);
    return;
  }
  if (onMemory) {
    clearPromptLine(s);
    // Notes longer than a file written by the program holds would run off the PromptLine
    // into the help area: the line stops at column 80.
    const std::string line = "MCHL " + entry->channel + ": " + entry->notes;
    s.writeAt(13, 2, 15, 3, line.substr(0, Screen::kCols - 1));
  }
}

int paintFrequencyLine(Screen& s, const IfReport* status) {
  s.setColours(15, 0);
  if (status == nullptr) return 0;
  int row = activeRowOf(status->function);
  if (row == 0) return 0;
  if (status->function == RadioFunction::Memory) {
    s.writeAt(row, 39, 15, 0, "M.CH ");
    s.setColours(11, 0);
    s.write(channelText(status->channel) + " -");
  } else {
    s.writeAt(row, 39, 15, 0, "VFO ");
    s.setColours(11, 0);
    s.write(status->function == RadioFunction::VfoA ? "A  - " : "B  - ");
  }
  s.setColours(15, 0);
  s.write(shownFrequency(status->hertz));
  // The placeholder goes over the frequency just written on a memory row: a channel at 0 Hz first
  // gets its digits, then the dots.
  if (status->hertz < kEmptyChannelBelowHz) {
    s.writeAt(6, 48, 7, 0, kEmptyChannelPlaceholder);
    row = 6;
  }
  return row;
}

void paintMode(Screen& s, int row, Mode mode) {
  // A line not written gets no mode either.
  if (row == 0) return;
  const ModeText text = modeTextOf(mode);
  if (text.text.empty()) return;
  s.writeAt(row, 72, text.colour, 0, text.text);
}

void paintMarkerAndSplit(Screen& s, const IfReport& status) {
  const int active = activeRowOf(status.function);
  if (active != 0) {
    s.setColours(11, 0);
    for (int row = 4; row <= 6; ++row) {
      s.moveTo(row, 37);
      s.write(row == active ? std::string_view(&glyph::kMarkerRight, 1) : std::string_view("  "));
    }
  }
  if (status.split) {
    s.writeAt(3, 44, 12, 0, "SPLIT");
  } else {
    for (int row = 4; row <= 6; ++row) s.writeAt(row, 59, 0, 0, " ");
    s.writeAt(3, 44, 0, 0, "     ");
  }
}

// Both early returns leave taken as the caller passed it. A VFO passes by them and gets no TONE
// word, but its tone number is still taken.
void paintToneArea(Screen& s, const IfReport& status, const MemoryReport* justRead,
                   ToneTaken& taken) {
  s.writeAt(8, 69, 0, 0, "         ");
  s.writeAt(8, 61, 0, 0, "      ");
  const bool onMemory = status.function == RadioFunction::Memory;
  if (onMemory && !status.tone) {
    s.writeAt(8, 69, 14, 0, "       ");
    return;
  }
  // This limit is lower than the placeholder's: a channel at 500 Hz shows the placeholder on row 6
  // and still goes on to its tone.
  if (onMemory && status.hertz < kZeroFrequencyBelowHz) {
    s.writeAt(8, 61, 0, 0, "       ");
    return;
  }
  if (onMemory) s.writeAt(8, 61, 12, 0, " TONE ");

  // The number is taken in every mode, though only FM shows it; an empty one is looked up as 0.
  taken = ToneTaken{
      true, justRead != nullptr ? justRead->toneNumber : std::optional<int>(status.toneNumber)};
  const float tone = toneFrequency(static_cast<float>(taken.number.value_or(0)));
  std::string t = numberText(tone);
  // A text of four characters becomes seven, and with "PL" it fills the nine cells blanked above.
  if (t.size() < 5) t += "   ";
  if (status.mode == Mode::Fm && tone != 0.0f) s.writeAt(8, 69, 11, 0, "PL" + t);
}

void paintRitXit(Screen& s, const IfReport& status) {
  if (status.rit) {
    s.writeAt(3, 62, 12, 0, "RIT");
  } else {
    s.writeAt(3, 62, 0, 0, "   ");
  }
  if (status.xit) {
    s.writeAt(3, 67, 12, 0, "XIT");
  } else {
    s.writeAt(3, 67, 0, 0, "   ");
  }
  // RIT and XIT share this one offset field, so it is blanked only when both are off.
  if (status.rit || status.xit) {
    s.writeAt(5, 61, 15, 0, offsetText(status));
  } else {
    s.writeAt(5, 61, 0, 0, "         ");
  }
}

void paintVfoRow(Screen& s, Vfo vfo, long long hertz) {
  const int row = vfo == Vfo::A ? 4 : 5;
  s.writeAt(row, 39, 15, 0, "VFO ");
  s.writeAt(row, 43, 11, 0, vfo == Vfo::A ? "A  - " : "B  - ");
  s.writeAt(row, 48, 15, 0, shownFrequency(hertz));
}

void paintMemoryRow(Screen& s, int channel, long long hertz, Mode mode) {
  s.writeAt(6, 39, 15, 0, "M.CH ");
  s.writeAt(6, 44, 11, 0, channelText(channel) + " -");
  if (hertz < kEmptyChannelBelowHz) {
    s.writeAt(6, 48, 7, 0, kEmptyChannelPlaceholder);
  } else {
    s.writeAt(6, 48, 15, 0, shownFrequency(hertz));
  }
  paintMode(s, 6, mode);
}

void paintKnownFrequencyRow(Screen& s, int row, const FrequencyRow& known) {
  if (known.shown) {
    s.moveTo(row, 39);
    s.setColours(15, 0);
    if (row == 6) {
      s.write("M.CH ");
      s.setColours(11, 0);
      s.write(channelText(known.channel) + " -");
    } else {
      s.write("VFO ");
      s.setColours(11, 0);
      s.write(row == 4 ? "A  - " : "B  - ");
    }
    s.setColours(15, 0);
    s.write(shownFrequency(known.hertz));
  }
  // The placeholder does not depend on known.shown, and it comes before the mode, which its blanks
  // would otherwise wipe out.
  if (row == 6 && known.emptyChannel) s.writeAt(6, 48, 7, 0, kEmptyChannelPlaceholder);
  if (known.mode) paintMode(s, row, *known.mode);
}

void paintTransmit(Screen& s, const IfReport& status) {
  if (status.transmitting) {
    s.writeAt(8, 5, 12, 0, "XMIT");
  } else {
    s.writeAt(8, 5, 10, 0, "RCVE");
  }
}

}  // namespace quorvan
