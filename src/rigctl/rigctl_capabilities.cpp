/*
 * Turns constant tables of modes, functions, levels and meters into name lookups, listings and the
 * two capability blocks. A function or level name is searched first among the served rows, then
 * among the names Hamlib knows, which separates Unsupported from Unknown. The function and level
 * masks and listings are built from the same rows, so a new row reaches the lookups and both
 * blocks together; the VFO and VFO operation lists are written by hand and must be kept in step.
 * No table changes at run time, so calls may come in any order and returned row pointers stay
 * valid.
 */
#include "rigctl/rigctl_capabilities.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace quorvan::share {

namespace {

// Hamlib's mode bits.
constexpr std::uint64_t kAm = 1u << 0;
constexpr std::uint64_t kCw = 1u << 1;
constexpr std::uint64_t kUsb = 1u << 2;
constexpr std::uint64_t kLsb = 1u << 3;
constexpr std::uint64_t kRtty = 1u << 4;
constexpr std::uint64_t kFm = 1u << 5;
constexpr std::uint64_t kCwr = 1u << 7;
constexpr std::uint64_t kRttyr = 1u << 8;
constexpr std::uint64_t kAllModes = kAm | kCw | kUsb | kLsb | kRtty | kFm | kCwr | kRttyr;
// AM is split off because dumpStateText gives it transmit ranges with power limits of its own.
constexpr std::uint64_t kNotAm = kAllModes & ~kAm;

// Hamlib's VFO bits: A, B and memory.
constexpr std::uint64_t kVfos = (1u << 0) | (1u << 1) | (1u << 28);

// In the order of the radio's MD digits; FSK is Hamlib's RTTY. Digit 8 (the radio's TUNE) has
// no Hamlib mode.
constexpr auto kModes = std::to_array<ModeRow>({
    {"LSB", '1', kLsb},
    {"USB", '2', kUsb},
    {"CW", '3', kCw},
    {"FM", '4', kFm},
    {"AM", '5', kAm},
    {"RTTY", '6', kRtty},
    {"CWR", '7', kCwr},
    {"RTTYR", '9', kRttyr},
});

// Tells only whether a name is known. A mode that can be set needs a row in kModes or kDataModes
// as well: WFM is listed here, yet modeToSet finds nothing for it.
constexpr auto kHamlibModes = std::to_array<std::string_view>(
    {"USB", "LSB", "CW",     "CWR",    "RTTY",  "RTTYR",   "AM",      "FM",
     "WFM", "AMS", "PKTLSB", "PKTUSB", "PKTFM", "ECSSUSB", "ECSSLSB", "FA",
     "SAM", "SAL", "SAH",    "DSB",    "PKTAM", "FMN"});

constexpr auto kOtherVfos =
    std::to_array<std::string_view>({"VFOC", "Main", "Sub", "TX", "MainA", "MainB", "MainC", "SubA",
                                     "SubB", "SubC", "Other", "None"});

// Searched by functionByName after kFunctionRows. TONE stands in both tables and resolves to
// Function::Tone because the served rows come first; a name found only here gives Unsupported.
constexpr auto kHamlibFunctions = std::to_array<std::string_view>({"FAGC",
                                                                   "NB",
                                                                   "COMP",
                                                                   "VOX",
                                                                   "TONE",
                                                                   "TSQL",
                                                                   "SBKIN",
                                                                   "FBKIN",
                                                                   "ANF",
                                                                   "NR",
                                                                   "APF",
                                                                   "MON",
                                                                   "MN",
                                                                   "RF",
                                                                   "ARO",
                                                                   "MUTE",
                                                                   "VSC",
                                                                   "REV",
                                                                   "SQL",
                                                                   "ABM",
                                                                   "BC",
                                                                   "MBC",
                                                                   "AFC",
                                                                   "SATMODE",
                                                                   "SCOPE",
                                                                   "RESUME",
                                                                   "TBURST",
                                                                   "TUNER",
                                                                   "NB2",
                                                                   "CSQL",
                                                                   "AFLT",
                                                                   "ANL",
                                                                   "BC2",
                                                                   "DUAL_WATCH",
                                                                   "DIVERSITY",
                                                                   "DSQL",
                                                                   "SCEN",
                                                                   "SLICE",
                                                                   "TRANSCEIVE",
                                                                   "SPECTRUM",
                                                                   "SPECTRUM_HOLD",
                                                                   "SEND_MORSE",
                                                                   "SEND_VOICE_MEM",
                                                                   "OVF_STATUS"});

// Searched by levelByName after kLevelRows. CWPITCH, RFPOWER, METER, SWR and ALC appear in both
// tables, so that order is what keeps them from being reported as Unsupported.
constexpr auto kHamlibLevels = std::to_array<std::string_view>({"PREAMP",
                                                                "ATT",
                                                                "VOXDELAY",
                                                                "AF",
                                                                "RF",
                                                                "SQL",
                                                                "IF",
                                                                "APF",
                                                                "NR",
                                                                "PBT_IN",
                                                                "PBT_OUT",
                                                                "CWPITCH",
                                                                "RFPOWER",
                                                                "MICGAIN",
                                                                "KEYSPD",
                                                                "NOTCHF",
                                                                "COMP",
                                                                "AGC",
                                                                "BKINDL",
                                                                "BAL",
                                                                "METER",
                                                                "VOXGAIN",
                                                                "ANTIVOX",
                                                                "SLOPE_LOW",
                                                                "SLOPE_HIGH",
                                                                "BKIN_DLYMS",
                                                                "SWR",
                                                                "ALC",
                                                                "RFPOWER_METER",
                                                                "COMP_METER",
                                                                "VD_METER",
                                                                "ID_METER",
                                                                "NOTCHF_RAW",
                                                                "MONITOR_GAIN",
                                                                "NB",
                                                                "RFPOWER_METER_WATTS",
                                                                "SPECTRUM_MODE",
                                                                "SPECTRUM_SPAN",
                                                                "SPECTRUM_EDGE_LOW",
                                                                "SPECTRUM_EDGE_HIGH",
                                                                "SPECTRUM_SPEED",
                                                                "SPECTRUM_REF",
                                                                "SPECTRUM_AVG",
                                                                "SPECTRUM_ATT",
                                                                "TEMP_METER",
                                                                "BAND_SELECT",
                                                                "USB_AF",
                                                                "AGC_TIME"});

constexpr auto kHamlibVfoOperations =
    std::to_array<std::string_view>({"CPY", "XCHG", "FROM_VFO", "TO_VFO", "MCL", "BAND_UP",
                                     "BAND_DOWN", "LEFT", "RIGHT", "TUNE", "TOGGLE"});

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Hamlib's data modes on a sideband, set as that sideband's mode.
struct DataModeRow {
  std::string_view name;
  char digit;
};
// The digits must match rows of kModes, since modeToSet passes them to modeByDigit: '1' leads to
// LSB and '2' to USB.
constexpr auto kDataModes = std::to_array<DataModeRow>({{"PKTLSB", '1'}, {"PKTUSB", '2'}});

// The functions served, in Hamlib's bit order, each read and set: TONE, AIP and LOCK as
// Hamlib's TS-450S backend has them, RIT and XIT besides.
struct FunctionRow {
  std::string_view name;
  // Position of the bit, not a mask: 4 for TONE becomes 0x10 through bitOf.
  int bit;
  Function function;
};
// Row order is the order of functionListText, while the bit numbers make the mask; the two agree
// only as long as the rows are kept sorted by bit.
constexpr auto kFunctionRows = std::to_array<FunctionRow>({
    {"TONE", 4, Function::Tone},
    {"AIP", 10, Function::Aip},
    {"LOCK", 16, Function::Lock},
    {"RIT", 24, Function::Rit},
    {"XIT", 31, Function::Xit},
});

// The levels served, in Hamlib's bit order: those of Hamlib's TS-450S backend, and RAWSTR
// besides. Their ranges as \dump_caps gives them (min, max, step; the float ones in Hamlib's
// units): the pitch in hertz, the meters' 0..30 readings as Hamlib counts them.
struct LevelRow {
  std::string_view name;
  int bit;
  Level level;
  bool sets;
  bool isFloat;
  double min;
  double max;
  double step;
};
constexpr double kMeterStep = 1.0 / 30.0;
constexpr auto kLevelRows = std::to_array<LevelRow>({
    {"CWPITCH", 11, Level::CwPitch, true, false, kLowestPitchHz, kHighestPitchHz, kPitchStepHz},
    {"RFPOWER", 12, Level::RfPower, false, true, 0, 1, kMeterStep},
    {"METER", 20, Level::Meter, true, false, 0, 0, 0},
    {"RAWSTR", 26, Level::RawStrength, false, false, 0, 30, 0},
    {"SWR", 28, Level::Swr, false, true, 0, 150, 0},
    {"ALC", 29, Level::Alc, false, true, 0, 1, kMeterStep},
    {"STRENGTH", 30, Level::Strength, false, false, -54, 60, 0},
});

// The one is widened to 64 bits before the shift, so bit 31 (XIT) gives 0x80000000 without
// touching a sign bit. The position must lie in 0..63.
constexpr std::uint64_t bitOf(int bit) {
  return std::uint64_t{1} << bit;
}

// Joins the row bits at compile time: positions 4, 10, 16, 24 and 31 give 0x81010410. One mask
// serves for reading and setting, as each function here is both.
constexpr std::uint64_t functionMask() {
  std::uint64_t mask = 0;
  for (const FunctionRow& row : kFunctionRows) mask |= bitOf(row.bit);
  return mask;
}

// With settableOnly false all rows count, giving 0x74101800; with true only CWPITCH (bit 11) and
// METER (bit 20) remain, giving 0x100800.
constexpr std::uint64_t levelMask(bool settableOnly) {
  std::uint64_t mask = 0;
  for (const LevelRow& row : kLevelRows) {
    if (row.sets || !settableOnly) mask |= bitOf(row.bit);
  }
  return mask;
}

// The level names, each followed by a space; with their ranges as \dump_caps gives them.
std::string levelNames(bool settableOnly, bool withRanges) {
  std::string text;
  for (const LevelRow& row : kLevelRows) {
    if (settableOnly && !row.sets) continue;
    text += row.name;
    if (withRanges) {
      char range[64];
      if (row.isFloat) {
        std::snprintf(range, sizeof range, "(%g..%g/%g)", row.min, row.max, row.step);
      } else {
        std::snprintf(range, sizeof range, "(%d..%d/%d)", static_cast<int>(row.min),
                      static_cast<int>(row.max), static_cast<int>(row.step));
      }
      // The range follows its name directly and the space comes after both, as in
      // "STRENGTH(-54..60/0) ".
      text += range;
    }
    text += " ";
  }
  return text;
}

// One line of a \dump_state range list: limits in hertz, Hamlib mode bits and power in milliwatts,
// with -1 for both powers on a receive range.
struct FrequencyRange {
  long long low;
  long long high;
  std::uint64_t modes;
  int lowPowerMw;
  int highPowerMw;
};

// The modes in Hamlib's bit order, and as \get_modes writes them (with the other spellings).
constexpr auto kModeNamesInBitOrder =
    std::to_array<std::string_view>({"AM", "CW", "USB", "LSB", "RTTY", "FM", "CWR", "RTTYR"});
// modesAndBandwidthsText starts with exactly this text, and dumpCapsText uses its length to cut
// that first line off again, so both must go on using the same string.
constexpr std::string_view kModeNamesWithSpellings = "AM CW USB LSB RTTY FM CWR CW-R RTTYR RTTY-R";

// What \dump_caps says the server can do.
constexpr auto kCapabilityLines = std::to_array<std::pair<std::string_view, bool>>({
    {"Can set Frequency", true},    {"Can get Frequency", true},    {"Can set Mode", true},
    {"Can get Mode", true},         {"Can set VFO", true},          {"Can get VFO", true},
    {"Can set PTT", true},          {"Can get PTT", true},          {"Can get DCD", false},
    {"Can set Split Freq", true},   {"Can get Split Freq", true},   {"Can set Split Mode", true},
    {"Can get Split Mode", true},   {"Can set Split VFO", true},    {"Can get Split VFO", true},
    {"Can set Tuning Step", false}, {"Can get Tuning Step", false}, {"Can set RIT", true},
    {"Can get RIT", true},          {"Can set XIT", true},          {"Can get XIT", true},
    {"Can set Power Stat", false},  {"Can get Power Stat", true},   {"Can set Func", true},
    {"Can get Func", true},         {"Can set Level", true},        {"Can get Level", true},
    {"Can set Mem", true},          {"Can get Mem", true},          {"Can ctl Mem/VFO", true},
});

// Hamlib's bits of the functions and levels offered.
constexpr std::uint64_t kFunctions = functionMask();
constexpr std::uint64_t kReadLevels = levelMask(false);
constexpr std::uint64_t kSetLevels = levelMask(true);
// vfo_op UP and DOWN; PTT by CAT command.
constexpr unsigned kVfoOperations = (1u << 5) | (1u << 6);
constexpr int kPttByCommand = 1;
// Frequency and mode count as reachable on any VFO, so that a client's library reads them with
// plain commands rather than by switching the radio's VFO back and forth (which would also
// cancel split). Without VFO arguments the answers are those of the VFO in use.
constexpr unsigned kTargetable = (1u << 0) | (1u << 1);
constexpr int kHamlibModelTs450s = 2003;
constexpr int kProtocolVersion = 1;
constexpr int kItuRegion = 1;

// Lower-case digits with no padding: 0 gives "0x0". The longest result, "0x" with 16 digits and
// the terminator, takes 19 of the 24 bytes.
std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// The limits are whole hertz with a literal ".000000" behind them, so they get a decimal form
// without passing through floating point. The VFO mask is 0x10000003 on each line, and the last
// field, the antenna mask, is zero. The widest possible fields still fit the 128 bytes.
std::string rangeLine(const FrequencyRange& r) {
  char text[128];
  std::snprintf(text, sizeof text, "%lld.000000 %lld.000000 %s %d %d %s 0x0", r.low, r.high,
                hex(r.modes).c_str(), r.lowPowerMw, r.highPowerMw, hex(kVfos).c_str());
  return text;
}

}  // namespace

// Matches the radio's own names only; "CW-R" and "PKTUSB" give null. The pointer leads into the
// constant table, so the caller does not own it.
const ModeRow* modeByName(std::string_view name) {
  for (const ModeRow& row : kModes) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const ModeRow* modeByDigit(char digit) {
  for (const ModeRow& row : kModes) {
    if (row.digit == digit) return &row;
  }
  return nullptr;
}

// Data names are tried first and go through their digit: PKTUSB has '2', which modeByDigit turns
// into the USB row. The row returned therefore carries the name USB; isDataMode tells the two
// requests apart. Null means the radio has no such mode, whether or not Hamlib knows the name.
const ModeRow* modeToSet(std::string_view name) {
  for (const DataModeRow& row : kDataModes) {
    if (row.name == name) return modeByDigit(row.digit);
  }
  return modeByName(name);
}

bool isDataMode(std::string_view name) {
  return std::any_of(kDataModes.begin(), kDataModes.end(),
                     [&](const DataModeRow& row) { return row.name == name; });
}

std::string_view dataModeName(char sidebandDigit) {
  for (const DataModeRow& row : kDataModes) {
    if (row.digit == sidebandDigit) return row.name;
  }
  return {};
}

bool isHamlibMode(std::string_view name) {
  return listed(kHamlibModes, name);
}

// Served names come first, then the three words for the VFO in use, then kOtherVfos. "TX" is known
// but Unsupported, while "RX" counts as Current; a name in another case, such as "vfoa", is
// Unknown.
VfoToken vfoByName(std::string_view name) {
  if (name == "VFOA") return VfoToken::A;
  if (name == "VFOB") return VfoToken::B;
  if (name == "MEM") return VfoToken::Memory;
  if (name == "currVFO" || name == "VFO" || name == "RX") return VfoToken::Current;
  if (listed(kOtherVfos, name)) return VfoToken::Unsupported;
  return VfoToken::Unknown;
}

// Its three names must stay among those vfoByName accepts, so that a client can send back what it
// was told. A digit outside '0'..'2' gives an empty view.
std::string_view vfoName(char functionDigit) {
  switch (functionDigit) {
    case '0':
      return "VFOA";
    case '1':
      return "VFOB";
    case '2':
      return "MEM";
    default:
      return {};
  }
}

// The served rows must be searched before the wider list. LOCK, AIP, RIT and XIT stand only in the
// rows; NB is found only in the list and gives Unsupported; a name in neither is Unknown.
Function functionByName(std::string_view name) {
  for (const FunctionRow& row : kFunctionRows) {
    if (row.name == name) return row.function;
  }
  if (listed(kHamlibFunctions, name)) return Function::Unsupported;
  return Function::Unknown;
}

// Works as functionByName does: SWR stops at its row, AF falls through to Unsupported, and RAWSTR
// and STRENGTH are known only through their rows.
Level levelByName(std::string_view name) {
  for (const LevelRow& row : kLevelRows) {
    if (row.name == name) return row.level;
  }
  if (listed(kHamlibLevels, name)) return Level::Unsupported;
  return Level::Unknown;
}

bool levelSettable(Level level) {
  return std::any_of(kLevelRows.begin(), kLevelRows.end(),
                     [&](const LevelRow& row) { return row.level == level && row.sets; });
}

// The two served names must agree with vfoOperationListText and with the bits in kVfoOperations,
// which are written by hand.
VfoOperation vfoOperationByName(std::string_view name) {
  if (name == "UP") return VfoOperation::Up;
  if (name == "DOWN") return VfoOperation::Down;
  if (listed(kHamlibVfoOperations, name)) return VfoOperation::Unsupported;
  return VfoOperation::Unknown;
}

std::optional<int> pitchCodeFor(long hertz) {
  if (hertz < kLowestPitchHz || hertz > kHighestPitchHz) return std::nullopt;
  // Integer division drops the remainder before the 8 is taken off: with a step of 50, 730 gives
  // 14 - 8 = 6, the same code as 700. The range check comes first, so the cast to int sees only
  // pitches within the radio's limits.
  return static_cast<int>(hertz / kPitchStepHz - 8);
}

namespace {

// The radio's meters by Hamlib's numbers and names.
struct MeterRow {
  RadioMeter meter;
  int hamlib;
  std::string_view name;
};
// None has an empty name, so it can be chosen by the number 0 but not by name. Each RadioMeter
// value needs a row, because hamlibMeterOf uses the row it finds directly.
constexpr std::array kMeters = {
    MeterRow{RadioMeter::None, 0, ""},
    MeterRow{RadioMeter::Swr, 1, "SWR"},
    MeterRow{RadioMeter::Comp, 2, "COMP"},
    MeterRow{RadioMeter::Alc, 4, "ALC"},
};

}  // namespace

int hamlibMeterOf(RadioMeter meter) {
  return std::find_if(kMeters.begin(), kMeters.end(),
                      [&](const MeterRow& row) { return row.meter == meter; })
      ->hamlib;
}

std::optional<RadioMeter> meterNamed(std::string_view text) {
  for (const MeterRow& row : kMeters) {
    // The empty name is skipped so that empty text does not select None. Numbers are compared as
    // text: "4" gives ALC, while "04" and "3" match nothing.
    if ((!row.name.empty() && row.name == text) || std::to_string(row.hamlib) == text) {
      return row.meter;
    }
  }
  return std::nullopt;
}

namespace {

// Hamlib's mode bits of the modes a filter serves.
std::uint64_t modeBitsOf(std::string_view modeDigits) {
  std::uint64_t bits = 0;
  for (const char digit : modeDigits) {
    // A digit without a Hamlib mode adds nothing. For the digits "37" the result is CW with CWR,
    // 0x2 | 0x80 = 0x82.
    if (const ModeRow* mode = modeByDigit(digit)) bits |= mode->bit;
  }
  return bits;
}

template <std::size_t N>
std::string namesOf(const std::array<std::string_view, N>& names) {
  std::string text;
  for (std::string_view name : names) text += std::string(name) + " ";
  return text;
}

}  // namespace

std::string modeListText() {
  // Hamlib joins mode names with spaces and ends without one, unlike its other lists.
  std::string text = namesOf(kModeNamesInBitOrder);
  // Removes the space namesOf leaves after the last name; the array is not empty, so there is a
  // character to remove.
  text.pop_back();
  return text;
}
std::string vfoListText() {
  return "VFOA VFOB MEM ";
}
std::string functionListText() {
  std::string text;
  for (const FunctionRow& row : kFunctionRows) text += std::string(row.name) + " ";
  return text;
}
std::string readLevelListText() {
  return levelNames(false, false);
}
std::string setLevelListText() {
  return levelNames(true, false);
}
std::string vfoOperationListText() {
  return "UP DOWN ";
}

// The unit follows the size without regard to sign: 14250000 gives "14.2500000 MHz" and 999 gives
// "999.0 Hz". Seven places of a megahertz and four of a kilohertz both resolve a tenth of a hertz,
// so whole hertz stay visible in each unit.
std::string hamlibFrequencyText(long long hertz) {
  char text[32];
  if (hertz >= 1'000'000 || hertz <= -1'000'000) {
    std::snprintf(text, sizeof text, "%.7f MHz", static_cast<double>(hertz) / 1e6);
  } else if (hertz >= 1000 || hertz <= -1000) {
    std::snprintf(text, sizeof text, "%.4f kHz", static_cast<double>(hertz) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f Hz", static_cast<double>(hertz));
  }
  return text;
}

std::string modesAndBandwidthsText() {
  std::string text(kModeNamesWithSpellings);
  text += "\nBandwidths:";
  for (std::string_view name : kModeNamesInBitOrder) {
    // Used without a null test because each name in kModeNamesInBitOrder also has a row in kModes;
    // a name added there needs its row first.
    const char digit = modeByName(name)->digit;
    text += "\n\t" + std::string(name) +
            "\tNormal: " + hamlibFrequencyText(normalPassbandOf(digit)) +
            ",\tNarrow: " + hamlibFrequencyText(narrowPassbandOf(digit)) +
            ",\tWide: " + hamlibFrequencyText(widePassbandOf(digit));
  }
  return text;
}

std::string modeBandwidthsText(std::string_view modeName) {
  // The plain lookup is used, not modeToSet, so a data mode such as PKTUSB counts as absent and
  // gives empty text.
  const ModeRow* mode = modeByName(modeName);
  if (mode == nullptr) return {};
  const auto hz = [](int value) { return std::to_string(value) + "Hz"; };
  return "Mode=" + std::string(mode->name) + "\nNormal=" + hz(normalPassbandOf(mode->digit)) +
         "\nNarrow=" + hz(narrowPassbandOf(mode->digit)) +
         "\nWide=" + hz(widePassbandOf(mode->digit));
}

// The common reflected CRC-32, worked bit by bit without a table: the start value and the final
// inversion are all ones, and the low bit decides whether the polynomial is applied after each
// shift. Empty text gives 0, and "123456789" gives 0xCBF43926, which makes a quick test.
std::uint32_t crc32Of(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : text) {
    // Without the cast a negative char would widen with its sign and disturb the upper 24 bits of
    // the remainder.
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// Builds the text from top to bottom; the line helper adds each line end, so strings passed to it
// carry none at their own end. The version goes only into the backend line.
std::string dumpCapsText(std::string_view version) {
  std::string text;
  const auto line = [&](const std::string& s) { text += s + "\n"; };
  line("Caps dump for model: " + std::to_string(kHamlibModelTs450s));
  line("Model name:\tTS-450S");
  line("Mfg name:\tKenwood");
  line("Backend version:\tQUORVAN " + std::string(version));
  line("Backend copyright:\tQUORVAN's shared radio port");
  line("Backend status:\tStable");
  line("Rig type:\tTransceiver");
  line("PTT type:\tRig capable");
  line("DCD type:\tNone");
  line("Port type:\tNetwork link");
  line("Has targetable VFO: Y");
  line("Has async data support: N");
  line("Announce: 0x0");
  const std::string maxOffset = hamlibFrequencyText(kMaxOffsetHz);
  line("Max RIT: -" + maxOffset + "/+" + maxOffset);
  line("Max XIT: -" + maxOffset + "/+" + maxOffset);
  line("Max IF-SHIFT: -0.0 Hz/+0.0 Hz");
  line("Preamp: None");
  line("Attenuator: None");
  line("CTCSS: None");
  line("DCS: None");
  line("Get functions: " + functionListText());
  line("Set functions: " + functionListText());
  line("Get level: " + levelNames(false, true));
  line("Set level: " + levelNames(true, true));
  line("Get parameters: ");
  line("Set parameters: ");
  line("Mode list: " + modeListText());
  line("VFO list: " + vfoListText());
  line("VFO Ops: " + vfoOperationListText());
  line("Scan Ops: ");
  line("Number of banks:\t0");
  line("Memory name desc size:\t0");
  line("Memories:");
  line("\t0..99:   \tMEM");
  line("RX ranges #1 for ITU1:");
  line("\t" + std::to_string(kReceiveLowestHz) + " Hz - " + std::to_string(kDialHighestHz) + " Hz");
  line("\t\tMode list: " + modeListText());
  line("TX ranges #1 for ITU1:");
  for (const TransmitBand& band : kTransmitBands) {
    line("\t" + std::to_string(band.lowHz) + " Hz - " + std::to_string(band.highHz) + " Hz");
  }
  line("Tuning steps:");
  for (const int hertz : kTuningStepsHz) {
    line("\t" + hamlibFrequencyText(hertz) + ":   \t" + modeListText());
  }
  line("Filters:");
  for (const ModeFilter& filter : modeFilters()) {
    // A filter names its modes by MD digit; going through Hamlib's bits lets the loop below list
    // them in bit order, whatever order the digits have.
    const std::uint64_t bits = modeBitsOf(filter.modeDigits);
    std::string modes;
    for (std::string_view name : kModeNamesInBitOrder) {
      if ((bits & modeByName(name)->bit) != 0) modes += std::string(name) + " ";
    }
    line("\t" + hamlibFrequencyText(filter.hertz) + ":   \t" + modes);
  }
  // Only the part from "Bandwidths:" on is wanted: the skip covers the mode names and, with the +
  // 1, the line break after them.
  text += modesAndBandwidthsText().substr(std::string_view(kModeNamesWithSpellings).size() + 1);
  text += "\n";
  for (const auto& [what, can] : kCapabilityLines)
    line(std::string(what) + ":\t" + (can ? "Y" : "N"));
  text += "\nOverall backend warnings: 0";
  return text;
}

// A client reads the first part by position: every line up to the parameter masks counts, and an
// extra, missing or moved one shifts the meaning of those after it. From vfo_ops on the lines
// carry their names, until "done" closes the block.
std::string dumpStateText() {
  std::string text;
  const auto line = [&](const std::string& s) { text += s + "\n"; };
  line(std::to_string(kProtocolVersion));
  line(std::to_string(kHamlibModelTs450s));
  line(std::to_string(kItuRegion));

  line(rangeLine({kReceiveLowestHz, kDialHighestHz, kAllModes, -1, -1}));
  // Seven zeros, one for each field of a range line, end the receive list; the same line below
  // ends the transmit list.
  line("0 0 0 0 0 0 0");
  for (const TransmitBand& band : kTransmitBands) {
    // Each band appears twice, here for the other modes and below for AM, because one range line
    // holds just one pair of power limits.
    line(rangeLine({band.lowHz, band.highHz, kNotAm, kLowestPowerMw, kHighestPowerMw}));
  }
  for (const TransmitBand& band : kTransmitBands) {
    line(rangeLine({band.lowHz, band.highHz, kAm, kLowestAmPowerMw, kHighestAmPowerMw}));
  }
  line("0 0 0 0 0 0 0");

  // Every step serves every mode.
  for (const int hertz : kTuningStepsHz) line(hex(kAllModes) + " " + std::to_string(hertz));
  line("0 0");
  for (const ModeFilter& filter : modeFilters()) {
    line(hex(modeBitsOf(filter.modeDigits)) + " " + std::to_string(filter.hertz));
  }
  line("0 0");

  line(std::to_string(kMaxOffsetHz));  // RIT
  line(std::to_string(kMaxOffsetHz));  // XIT
  line("0");                           // IF shift
  line("0");                           // announcements
  // The empty lines hold the places of the two lists; leaving them out would make the function
  // masks be read as step sizes.
  line("");                            // preamplifier steps: none
  line("");                            // attenuator steps: none
  line(hex(kFunctions));               // functions read
  line(hex(kFunctions));               // functions set
  line(hex(kReadLevels));              // levels read
  line(hex(kSetLevels));               // levels set
  line(hex(0));                        // parameters read
  line(hex(0));                        // parameters set

  line("vfo_ops=" + hex(kVfoOperations));
  line("ptt_type=" + hex(kPttByCommand));
  line("targetable_vfo=" + hex(kTargetable));
  line("has_set_vfo=1");
  line("has_get_vfo=1");
  line("has_set_freq=1");
  line("has_get_freq=1");
  line("has_set_conf=0");
  line("has_get_conf=0");
  line("has_power2mW=0");
  line("has_mW2power=0");
  line("timeout=" + std::to_string(kAnswerTimeoutMs));
  line("rig_model=" + std::to_string(kHamlibModelTs450s));
  // Added without the line helper, as the block must end with no line break.
  text += "done";
  return text;
}

}  // namespace quorvan::share
