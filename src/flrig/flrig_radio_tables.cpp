#include "flrig/flrig_radio_tables.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "protocol/radio_facts.hpp"

namespace quorvan::share {

namespace {

// flrig's TS-450S driver knows the radio's reverse modes too (MD7, MD9). Its list ends with
// the data modes under the names flrig gives them on radios that have them, which Hamlib's
// FLRig backend takes for its PKTLSB and PKTUSB (without a name for them it sends "ERROR"):
// on this radio they are the sidebands themselves, and a mode read names the sideband.
constexpr auto kModes = std::to_array<FlrigModeRow>({
    {"LSB", '1', 'L'},
    {"USB", '2', 'U'},
    {"CW", '3', 'U'},
    {"FM", '4', 'U'},
    {"AM", '5', 'U'},
    {"FSK", '6', 'L'},
    {"CW-R", '7', 'L'},
    {"FSK-R", '9', 'U'},
    {"LSB-D", '1', 'L'},
    {"USB-D", '2', 'U'},
});

// The 455 kHz IF filters, in flrig's order; "FM-N" is a second 6 kHz filter, which a passband
// in hertz never chooses over "AM".
constexpr auto kBandwidths = std::to_array<FlrigBandwidthRow>({
    {"NONE", "000", false},
    {"FM-W", "002", true},
    {"FM-N", "003", false},
    {"AM", "005", true},
    {"SSB", "007", true},
    {"CW", "009", true},
});

// The row's passband in hertz, as the radio's filter gives it (0 for no filter).
long widthOf(const FlrigBandwidthRow& row) {
  int code = 0;
  std::from_chars(row.filter.data(), row.filter.data() + row.filter.size(), code);
  return if455WidthOf(code).value_or(0);
}

}  // namespace

std::span<const FlrigModeRow> flrigModes() {
  return kModes;
}

const FlrigModeRow* flrigModeByName(std::string_view name) {
  for (const FlrigModeRow& row : kModes) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const FlrigModeRow* flrigModeByDigit(char digit) {
  for (const FlrigModeRow& row : kModes) {
    if (row.digit == digit) return &row;
  }
  return nullptr;
}

bool isFlrigDataMode(const FlrigModeRow& row) {
  return row.name.ends_with("-D");
}

const FlrigModeRow* flrigDataModeByDigit(char digit) {
  for (const FlrigModeRow& row : kModes) {
    if (row.digit == digit && isFlrigDataMode(row)) return &row;
  }
  return nullptr;
}

std::span<const FlrigBandwidthRow> flrigBandwidths() {
  return kBandwidths;
}

const FlrigBandwidthRow* flrigBandwidthOfReport(const FilterReport& filters) {
  for (const FlrigBandwidthRow& row : kBandwidths) {
    if (flrigFilterCode(filters.if455) == row.filter) return &row;
  }
  return nullptr;
}

std::string flrigFilterCode(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", code);
  return text;
}

const FlrigBandwidthRow& flrigBandwidthNearest(long hertz) {
  const FlrigBandwidthRow* best = nullptr;
  for (const FlrigBandwidthRow& row : kBandwidths) {
    if (!row.nearestChoice) continue;
    const long passband = widthOf(row);
    const long distance = std::labs(passband - hertz);
    if (best == nullptr || distance < std::labs(widthOf(*best) - hertz) ||
        (distance == std::labs(widthOf(*best) - hertz) && passband < widthOf(*best))) {
      best = &row;
    }
  }
  return *best;
}

namespace {

// A meter's reading of 0 to 30 on flrig's scale of 0 to 100.
int onFlrigScale(int reading) {
  return reading * 100 / 30;
}

// The RM report's meter that flrig shows as its SWR meter.
constexpr int kSwrMeter = 1;

}  // namespace

int flrigSmeterOf(const SMeterReport& sm) {
  return onFlrigScale(sm.reading);
}

std::optional<int> flrigSwrOf(const MeterReport& rm) {
  if (rm.meter != kSwrMeter) return std::nullopt;
  return onFlrigScale(rm.reading);
}

// flrig's scale puts S9 at 50: below it 54 dB over 50 steps from -127 dBm, above it 6 dB for
// every 5 steps.
int flrigDbmOf(int smeter) {
  if (smeter > 50) return static_cast<int>(std::lround(-73.0 + (smeter - 50.0) * 6.0 / 5.0));
  return static_cast<int>(std::lround(-127.0 + smeter * 54.0 / 50.0));
}

std::string flrigSunitsOf(int smeter) {
  if (smeter > 50) {
    return "S9 + " + std::to_string(std::lround((smeter - 50.0) * 6.0 / 5.0)) + "dB";
  }
  return "S " + std::to_string(std::lround(smeter * 9.0 / 50.0));
}

}  // namespace quorvan::share
