#include "protocol/radio_facts.hpp"

#include <algorithm>
#include <vector>

namespace quorvan {

namespace {

// The widths in hertz of the filters an FL report names. The 8.83 MHz IF's 002 is its
// through position (no filter), the 455 kHz IF's 002 its 12 kHz filter.
struct FilterWidth {
  int code;
  std::optional<int> if883;
  std::optional<int> if455;
};
constexpr auto kFilterWidths = std::to_array<FilterWidth>({
    {2, std::nullopt, 12000},
    {3, 6000, 6000},
    {5, 6000, 6000},
    {7, 2700, 2700},
    {9, 500, 500},
    {10, 270, 270},
});

// The filters by mode (LSB 1, USB 2, CW 3, FM 4, AM 5, FSK 6, CW-R 7, FSK-R 9), widest first.
constexpr std::array kModeFilters = {
    ModeFilter{12000, "4"},    ModeFilter{6000, "45"},  ModeFilter{2700, "1235679"},
    ModeFilter{500, "123679"}, ModeFilter{270, "3679"},
};

// The filter pairs a passband selects, narrowest first: up to `upTo` hertz, the FL digits.
// Both IFs are set as the panel's menus set them (the 8.83 MHz IF has no 6 kHz filter: it is
// set through for the 455 kHz IF's 6 kHz and 12 kHz filters).
struct FilterChoice {
  long upTo;
  std::string_view codes;
};
constexpr std::array kFilterChoices = {
    FilterChoice{270, "010009"},  FilterChoice{500, "009009"},   FilterChoice{2700, "007007"},
    FilterChoice{6000, "002005"}, FilterChoice{12000, "002002"},
};

// The S-meter's calibration: readings and the dB relative to S9 they stand for.
struct MeterPoint {
  int reading;
  int db;
};
constexpr std::array kMeterScale = {MeterPoint{0, -54}, MeterPoint{15, 0}, MeterPoint{30, 60}};

struct MeterDigit {
  RadioMeter meter;
  char digit;
};
constexpr std::array kMeterDigits = {
    MeterDigit{RadioMeter::None, '0'},
    MeterDigit{RadioMeter::Swr, '1'},
    MeterDigit{RadioMeter::Comp, '2'},
    MeterDigit{RadioMeter::Alc, '3'},
};

// The filters of a mode, widest first (as the table lists them).
std::vector<int> filtersOf(char modeDigit) {
  std::vector<int> widths;
  for (const ModeFilter& row : kModeFilters) {
    if (modeDigit != 0 && row.modeDigits.find(modeDigit) != std::string_view::npos) {
      widths.push_back(row.hertz);
    }
  }
  return widths;
}

}  // namespace

std::optional<int> passbandOf(const FilterReport& filters) {
  std::optional<int> narrowest;
  const auto take = [&](std::optional<int> width) {
    if (width && (!narrowest || *width < *narrowest)) narrowest = width;
  };
  for (const FilterWidth& row : kFilterWidths) {
    if (row.code == filters.if883) take(row.if883);
    if (row.code == filters.if455) take(row.if455);
  }
  return narrowest;
}

std::string_view filterCodesFor(long passbandHz) {
  for (const FilterChoice& choice : kFilterChoices) {
    if (passbandHz <= choice.upTo) return choice.codes;
  }
  return kFilterChoices.back().codes;
}

std::optional<int> if455WidthOf(int code) {
  for (const FilterWidth& row : kFilterWidths) {
    if (row.code == code) return row.if455;
  }
  return std::nullopt;
}

std::span<const ModeFilter> modeFilters() {
  return kModeFilters;
}

int normalPassbandOf(char modeDigit) {
  const std::vector<int> widths = filtersOf(modeDigit);
  return widths.empty() ? 0 : widths.front();
}

int narrowPassbandOf(char modeDigit) {
  const std::vector<int> widths = filtersOf(modeDigit);
  return widths.size() < 2 ? 0 : widths[1];
}

int widePassbandOf(char) {
  return 0;  // the usual filter of every mode is its widest
}

int pitchHertzOf(int pitchCode) {
  return kLowestPitchHz + kPitchStepHz * pitchCode;
}

char meterDigitOf(RadioMeter meter) {
  return std::find_if(kMeterDigits.begin(), kMeterDigits.end(),
                      [&](const MeterDigit& row) { return row.meter == meter; })
      ->digit;
}

std::optional<RadioMeter> meterOfDigit(char digit) {
  for (const MeterDigit& row : kMeterDigits) {
    if (row.digit == digit) return row.meter;
  }
  return std::nullopt;
}

int strengthOf(int meterReading) {
  const int reading =
      std::clamp(meterReading, kMeterScale.front().reading, kMeterScale.back().reading);
  for (std::size_t i = 1; i < kMeterScale.size(); ++i) {
    const MeterPoint& low = kMeterScale[i - 1];
    const MeterPoint& high = kMeterScale[i];
    if (reading <= high.reading) {
      return low.db + (reading - low.reading) * (high.db - low.db) / (high.reading - low.reading);
    }
  }
  return kMeterScale.back().db;
}

double swrOf(int meterReading) {
  // The reflection the meter shows, as a ratio: (1 + r) / (1 - r) for r = reading / 30, as
  // Hamlib's backend for the TS-850, whose meter reads on the same scale, gives it.
  const int reading = std::clamp(meterReading, 0, kMeterFullScale);
  if (reading == kMeterFullScale) return 150.0;
  return 60.0 / (30.0 - reading) - 1.0;
}

double fractionOf(int meterReading) {
  return std::clamp(meterReading, 0, kMeterFullScale) / 30.0;
}

}  // namespace quorvan
