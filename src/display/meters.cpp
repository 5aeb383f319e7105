// The S/PWR meter and the selectable second meter: scales and bars.
#include "display/meters.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/pauses.hpp"
#include "context/context.hpp"
#include "screen/glyphs.hpp"

namespace quorvan {

namespace {

// Both bars are sized for readings of 0 to 30, two per cell. The radio's fields have room for
// larger numbers; those fill the bar and go no further, so a bar never runs into its neighbours.
constexpr int kBarCells = 15;

int barCellsFor(long reading) {
  return static_cast<int>(std::clamp((reading + 1) / 2, 0L, static_cast<long>(kBarCells)));
}

struct ScaleWrite {
  int row;
  int col;
  int fg;
  std::string_view text;  // on black; empty: no write
};

// The second meter's scales, in the order key S steps through them. Each one clears what the
// one before it drew.
struct MeterScale {
  char meter;
  std::array<ScaleWrite, 2> scale;
};
constexpr auto kMeterScales = std::to_array<MeterScale>({
    {'1', {{{6, 6, 15, "swr"}, {7, 9, 15, " 1 1.5  2  3"}}}},
    {'2', {{{6, 5, 0, "                   "}, {7, 6, 15, "comp 10   20   dB"}}}},
    {'3',
     {{{7, 5, 0, "                   "},
       {6, 6, 12,
        "\xC4\xC4\xC4\xC4"
        "- alc "
        "\xC4\xC4\xC4\xC4"
        "-"}}}},
    {'0', {{{6, 5, 0, "                  "}, {}}}},
});

// Where the dashes of each meter's reading start.
struct BarStart {
  int meter;
  int row;
  int col;
};
constexpr auto kReadingBars = std::to_array<BarStart>({
    {1, 6, 10},  // SWR
    {2, 6, 11},  // COMP
    {3, 7, 6},   // ALC
});

// The S/PWR scale; row 3 also carries the captions of the two filter fields.
constexpr std::string_view kSScaleLow = "s\xC4\xC2\xC4\xC2\xC4\xC2\xC4\xC4";
constexpr std::string_view kSScaleOverS9 = "\xC2\xC4\xC4\xC2\xC4\xC4\xC2\xC4\xC4\xBF";
constexpr std::string_view kFilterCaptions = "  8.83   455";
constexpr std::string_view kSScaleBottom =
    "\xC0\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4 w";
constexpr int kSBarRow = 4;
constexpr int kSBarColumn = 7;
constexpr int kRedFromReading = 15;  // the 8th block and on stand over S9

void drawSScale(Screen& s) {
  s.writeAt(3, 5, 15, 0, kSScaleLow);
  s.setColours(12, 0);
  s.write(kSScaleOverS9);
  s.setColours(15, 0);
  s.write(kFilterCaptions);
  s.writeAt(kSBarRow, kSBarColumn, 0, 0, std::string(kBarCells, ' '));
  s.writeAt(5, 6, 15, 0, kSScaleBottom);
}

void drawSBar(Screen& s, long reading) {
  s.writeAt(kSBarRow, kSBarColumn, 0, 0, std::string(kBarCells + 1, ' '));
  s.moveTo(kSBarRow, kSBarColumn);
  s.setColours(15, 0);
  const int cells = barCellsFor(reading);
  for (int cell = 0; cell < cells; ++cell) {
    if (2 * cell + 1 >= kRedFromReading) s.setColours(12, 0);
    s.write(std::string_view(&glyph::kBlock, 1));
  }
}

const BarStart* readingBarOf(int meter) {
  for (const BarStart& bar : kReadingBars) {
    if (bar.meter == meter) return &bar;
  }
  return nullptr;
}

}  // namespace

void showMeterScale(Screen& s, char meter) {
  for (const MeterScale& choice : kMeterScales) {
    if (choice.meter != meter) continue;
    for (const ScaleWrite& w : choice.scale) {
      if (!w.text.empty()) s.writeAt(w.row, w.col, w.fg, 0, w.text);
    }
  }
}

void showSMeter(Context& ctx, const RadioAnswer& answer) {
  Screen& s = ctx.screen();
  drawSScale(s);
  // Only an SM answer itself draws the bar.
  const auto* sm = std::get_if<SMeterReport>(&answer);
  if (sm == nullptr) return;
  // The reading is the last two of the answer's four digits.
  drawSBar(s, sm->reading % 100);
  ctx.pauseWithoutReceiving(pauses::kSMeterBar);
}

void showMeterReading(Context& ctx, const RadioAnswer& answer) {
  const auto* rm = std::get_if<MeterReport>(&answer);
  if (rm == nullptr) return;
  // A meter other than 1 to 3 has no bar of its own: nothing is drawn for it.
  const BarStart* bar = readingBarOf(rm->meter);
  if (bar == nullptr) return;
  Screen& s = ctx.screen();
  const std::string blank(kBarCells, ' ');
  s.writeAt(bar->row, bar->col, 0, 0, blank);
  const int cells = barCellsFor(rm->reading);
  s.writeAt(bar->row, bar->col, 15, 0, std::string(static_cast<std::size_t>(cells), '-'));
  ctx.pauseWithoutReceiving(pauses::kMeterReading);
  s.writeAt(bar->row, bar->col, 0, 0, blank);
}

}  // namespace quorvan
