/*
 * Answers the questions a rigctl client asks about the radio from constant tables of modes,
 * functions, levels, filters and meters. Lookups translate between names, the radio's digits and
 * Hamlib's numbers, and report a name known to Hamlib but not offered here apart from one that is
 * not known at all. Conversions turn meter readings, pitch codes and filter codes into the
 * client's units and back. The listings and the two capability dumps are built from the same
 * tables, so a changed row shows up both in the lookups and in what clients are told. The code
 * keeps no mutable state, so the functions can be called in any order.
 */
#include "share/radio_capabilities.hpp"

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
// The gap before this bit is deliberate: bit 6 is Hamlib's wide FM, which has no row in the
// radio's mode table. With it left out, kAllModes comes to 0x1bf.
constexpr std::uint64_t kCwr = 1u << 7;
constexpr std::uint64_t kRttyr = 1u << 8;
constexpr std::uint64_t kAllModes = kAm | kCw | kUsb | kLsb | kRtty | kFm | kCwr | kRttyr;
// Splits AM from the rest, so that each transmit band can be announced twice in the state dump,
// once with the normal power limits and once with AM's lower ones.
constexpr std::uint64_t kNotAm = kAllModes & ~kAm;

// Hamlib's VFO bits: A, B and memory.
constexpr std::uint64_t kVfos = (1u << 0) | (1u << 1) | (1u << 28);

// In the order of the radio's MD digits; FSK is Hamlib's RTTY. Digit 8 (the radio's TUNE) has
// no Hamlib mode.
constexpr std::array<ModeRow, 8> kModes = {{
    {"LSB", '1', kLsb},
    {"USB", '2', kUsb},
    {"CW", '3', kCw},
    {"FM", '4', kFm},
    {"AM", '5', kAm},
    {"RTTY", '6', kRtty},
    {"CWR", '7', kCwr},
    {"RTTYR", '9', kRttyr},
}};

// Holds the radio's own modes as well as those it lacks, because isHamlibMode looks only here. A
// mode added to kModes under a new name needs an entry in this list too.
constexpr std::array<std::string_view, 22> kHamlibModes = {
    "USB", "LSB", "CW",     "CWR",    "RTTY",  "RTTYR",   "AM",      "FM",
    "WFM", "AMS", "PKTLSB", "PKTUSB", "PKTFM", "ECSSUSB", "ECSSLSB", "FA",
    "SAM", "SAL", "SAH",    "DSB",    "PKTAM", "FMN"};

// These give Unsupported rather than Unknown. vfoByName tests the names it serves before it looks
// here, so this list need not repeat them.
constexpr std::array<std::string_view, 12> kOtherVfos = {"VFOC",  "Main",  "Sub",   "TX",
                                                         "MainA", "MainB", "MainC", "SubA",
                                                         "SubB",  "SubC",  "Other", "None"};

// Overlaps the served functions only in TONE, while AIP, LOCK, RIT and XIT are absent.
// functionByName therefore has to search kFunctionRows first: the other way round, TONE would come
// out as Unsupported.
constexpr std::array<std::string_view, 44> kHamlibFunctions = {"FAGC",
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
                                                               "OVF_STATUS"};

// Several served levels, such as CWPITCH and SWR, are listed here as well, while STRENGTH and
// RAWSTR are not. levelByName gets the right answer because it searches kLevelRows before this
// list.
constexpr std::array<std::string_view, 48> kHamlibLevels = {"PREAMP",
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
                                                            "AGC_TIME"};

// UP and DOWN are missing because vfoOperationByName handles them before it searches this list.
constexpr std::array<std::string_view, 11> kHamlibVfoOperations = {
    "CPY",       "XCHG", "FROM_VFO", "TO_VFO", "MCL",   "BAND_UP",
    "BAND_DOWN", "LEFT", "RIGHT",    "TUNE",   "TOGGLE"};

// The match is exact and case-sensitive, so "usb" is not found where "USB" is listed.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Hamlib's data modes on a sideband, set as that sideband's mode.
struct DataModeRow {
  std::string_view name;
  // Must be a digit that kModes contains, since modeToSet resolves it through modeByDigit and
  // would otherwise return null for a listed data mode.
  char digit;
};
constexpr std::array<DataModeRow, 2> kDataModes = {{{"PKTLSB", '1'}, {"PKTUSB", '2'}}};

// The functions served, in Hamlib's bit order, each read and set: TONE, AIP and LOCK as
// Hamlib's TS-450S backend has them, RIT and XIT besides.
struct FunctionRow {
  std::string_view name;
  int bit;
  Function function;
};
// The order of the rows is the order of the names in the listings, while the bit numbers alone
// make up the mask. The five bits 4, 10, 16, 24 and 31 give 0x81010410.
constexpr std::array<FunctionRow, 5> kFunctionRows = {{
    {"TONE", 4, Function::Tone},
    {"AIP", 10, Function::Aip},
    {"LOCK", 16, Function::Lock},
    {"RIT", 24, Function::Rit},
    {"XIT", 31, Function::Xit},
}};

// The levels served, in Hamlib's bit order: those of Hamlib's TS-450S backend, and RAWSTR
// besides. Their ranges as \dump_caps gives them (min, max, step; the float ones in Hamlib's
// units): the pitch in hertz, the meters' 0..30 readings as Hamlib counts them.
struct LevelRow {
  std::string_view name;
  int bit;
  Level level;
  // Whether the level may be set as well as read. It filters the set listing and the set mask, and
  // decides what levelSettable answers, so the three agree.
  bool sets;
  // Chooses how levelNames prints the range: as %g when true, as whole numbers when false. A
  // fractional bound in a row marked false would be cut to an integer.
  bool isFloat;
  double min;
  double max;
  double step;
};
constexpr double kMeterStep = 1.0 / 30.0;
// The limits and steps here go only into the text of the capability dump; the conversions below do
// their own clamping. The SWR maximum of 150 matches what swrOf returns at the end of the scale,
// so a change to one needs the other.
constexpr std::array<LevelRow, 7> kLevelRows = {{
    {"CWPITCH", 11, Level::CwPitch, true, false, kLowestPitchHz, kHighestPitchHz, 50},
    {"RFPOWER", 12, Level::RfPower, false, true, 0, 1, kMeterStep},
    {"METER", 20, Level::Meter, true, false, 0, 0, 0},
    {"RAWSTR", 26, Level::RawStrength, false, false, 0, 30, 0},
    {"SWR", 28, Level::Swr, false, true, 0, 150, 0},
    {"ALC", 29, Level::Alc, false, true, 0, 1, kMeterStep},
    {"STRENGTH", 30, Level::Strength, false, false, -54, 60, 0},
}};

constexpr std::uint64_t bitOf(int bit) {
  // The 1 is widened before the shift. A plain int shifted by XIT's 31 would land in the sign bit
  // and, once converted to 64 bits, would set the upper half of the mask as well.
  return std::uint64_t{1} << bit;
}

constexpr std::uint64_t functionMask() {
  std::uint64_t mask = 0;
  for (const FunctionRow& row : kFunctionRows) mask |= bitOf(row.bit);
  return mask;
}

// With settableOnly false every row counts, which gives 0x74101800. With it true only CWPITCH (bit
// 11) and METER (bit 20) remain, which gives 0x100800.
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
        // %g keeps six significant digits, so RFPOWER is written as "RFPOWER(0..1/0.0333333)".
        std::snprintf(range, sizeof range, "(%g..%g/%g)", row.min, row.max, row.step);
      } else {
        // The casts are required, because passing a double for %d is undefined behaviour. CWPITCH
        // comes out as "CWPITCH(400..1000/50)".
        std::snprintf(range, sizeof range, "(%d..%d/%d)", static_cast<int>(row.min),
                      static_cast<int>(row.max), static_cast<int>(row.step));
      }
      text += range;
    }
    text += " ";
  }
  return text;
}

// The widths in hertz of the filters an FL report names. The 8.83 MHz IF's 002 is its
// through position (no filter), the 455 kHz IF's 002 its 12 kHz filter.
struct FilterWidth {
  int code;
  std::optional<int> if883;
  std::optional<int> if455;
};
// Code 2 has no width for the 8.83 MHz IF, so that a path without a filter never counts as the
// narrowest one. For the other codes the two IFs have equal widths.
constexpr std::array<FilterWidth, 6> kFilterWidths = {{
    {2, std::nullopt, 12000},
    {3, 6000, 6000},
    {5, 6000, 6000},
    {7, 2700, 2700},
    {9, 500, 500},
    {10, 270, 270},
}};

// The S-meter: S0 at reading 0, S9 at 15 (6 dB an S unit), S9+60 dB at 30.
struct MeterPoint {
  int reading;
  int db;
};
// The readings must rise strictly from point to point: strengthOf picks the first segment that
// reaches the reading and divides by the distance between its ends, so two equal readings would
// divide by zero.
constexpr std::array<MeterPoint, 3> kMeterScale = {{{0, -54}, {15, 0}, {30, 60}}};

struct FrequencyRange {
  long long low;
  long long high;
  std::uint64_t modes;
  // Both power limits are in milliwatts. The receive range carries -1 in each, since no power
  // applies to it.
  int lowPowerMw;
  int highPowerMw;
};

// The amateur bands the radio transmits on; AM at reduced power.
constexpr std::array<std::pair<long long, long long>, 9> kTransmitBands = {{
    {1'810'000, 2'000'000},
    {3'500'000, 3'800'000},
    {7'000'000, 7'200'000},
    {10'100'000, 10'150'000},
    {14'000'000, 14'350'000},
    {18'068'000, 18'168'000},
    {21'000'000, 21'450'000},
    {24'890'000, 24'990'000},
    {28'000'000, 29'700'000},
}};

struct TuningStep {
  std::uint64_t modes;
  int hertz;
};
constexpr std::array<TuningStep, 2> kTuningSteps = {{{kAllModes, 1}, {kAllModes, 10}}};

// The filters by mode, the usual one of each mode first.
struct FilterRow {
  std::uint64_t modes;
  int hertz;
};
// The row order carries meaning. filtersOf keeps it, the first match becomes the normal passband
// and the second the narrow one. FM thus gets 12000 and 6000, AM 6000 and 2700, USB 2700 and 500.
// For CW the 270 Hz filter comes third, so it appears in the filter list but not as the narrow
// passband.
constexpr std::array<FilterRow, 5> kFilters = {{
    {kFm, 12000},
    {kFm | kAm, 6000},
    {kUsb | kLsb | kCw | kCwr | kRtty | kRttyr | kAm, 2700},
    {kUsb | kLsb | kCw | kCwr | kRtty | kRttyr, 500},
    {kCw | kCwr | kRtty | kRttyr, 270},
}};

// The filter pairs a passband selects, narrowest first: up to `upTo` hertz, the FL digits.
// Both IFs are set as the panel's menus set them (the 8.83 MHz IF has no 6 kHz filter: it is
// set through for the 455 kHz IF's 6 kHz and 12 kHz filters).
struct FilterChoice {
  long upTo;
  std::string_view codes;
};
// The first three digits of a pair are for the 8.83 MHz IF, the last three for the 455 kHz IF. Fed
// back through passbandOf, each pair yields its own upTo: "010009" means 270 and 500, of which 270
// is the narrower. Keep the rows ascending, as filterCodesFor takes the first that fits.
constexpr std::array<FilterChoice, 5> kFilterChoices = {{
    {270, "010009"},
    {500, "009009"},
    {2700, "007007"},
    {6000, "002005"},
    {12000, "002002"},
}};

// The modes in Hamlib's bit order, and as \get_modes writes them (with the other spellings).
constexpr std::array<std::string_view, 8> kModeNamesInBitOrder = {"AM",   "CW", "USB", "LSB",
                                                                  "RTTY", "FM", "CWR", "RTTYR"};
// dumpCapsText uses the length of this text to cut it off the front of modesAndBandwidthsText, so
// both must go on using this same constant.
constexpr std::string_view kModeNamesWithSpellings = "AM CW USB LSB RTTY FM CWR CW-R RTTYR RTTY-R";

// What \dump_caps says the server can do.
constexpr std::array<std::pair<std::string_view, bool>, 30> kCapabilityLines = {{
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
}};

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

// The buffer holds the longest case with room to spare: "0x", sixteen digits and the terminator
// make 19 characters. Zero is written as "0x0".
std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// Writes one row of the dump's range lists: low and high frequency, modes, low and high power,
// VFOs, antennas. The frequencies are whole hertz, so the six decimals are fixed text. The strings
// made by hex live until the snprintf call has finished, which keeps their c_str pointers valid.
std::string rangeLine(const FrequencyRange& r) {
  char text[128];
  std::snprintf(text, sizeof text, "%lld.000000 %lld.000000 %s %d %d %s 0x0", r.low, r.high,
                hex(r.modes).c_str(), r.lowPowerMw, r.highPowerMw, hex(kVfos).c_str());
  return text;
}

}  // namespace

// The result points into a constant table and stays valid for the life of the program. Null means
// the radio has no such mode, which callers taking names from outside must check.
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

// Data modes are tried first and yield the row of the sideband itself: for "PKTUSB" the caller
// gets the row named "USB" with digit 2, and the data name is not carried along. A name in neither
// table gives null.
const ModeRow* modeToSet(std::string_view name) {
  for (const DataModeRow& row : kDataModes) {
    if (row.name == name) return modeByDigit(row.digit);
  }
  return modeByName(name);
}

bool isHamlibMode(std::string_view name) {
  return listed(kHamlibModes, name);
}

VfoToken vfoByName(std::string_view name) {
  if (name == "VFOA") return VfoToken::A;
  if (name == "VFOB") return VfoToken::B;
  if (name == "MEM") return VfoToken::Memory;
  // Three spellings stand for whichever source is in use. The caller has to resolve Current
  // itself, since this lookup does not know the radio's state.
  if (name == "currVFO" || name == "VFO" || name == "RX") return VfoToken::Current;
  if (listed(kOtherVfos, name)) return VfoToken::Unsupported;
  return VfoToken::Unknown;
}

std::string_view vfoName(char functionDigit) {
  switch (functionDigit) {
    case '0':
      return "VFOA";
    case '1':
      return "VFOB";
    case '2':
      return "MEM";
    default:
      // A digit outside 0 to 2 gives an empty view, so a caller can tell that there is no name to
      // report.
      return {};
  }
}

Function functionByName(std::string_view name) {
  for (const FunctionRow& row : kFunctionRows) {
    if (row.name == name) return row.function;
  }
  if (listed(kHamlibFunctions, name)) return Function::Unsupported;
  return Function::Unknown;
}

Level levelByName(std::string_view name) {
  for (const LevelRow& row : kLevelRows) {
    if (row.name == name) return row.level;
  }
  if (listed(kHamlibLevels, name)) return Level::Unsupported;
  return Level::Unknown;
}

// Unsupported and Unknown have no row in the table, so both are answered with false.
bool levelSettable(Level level) {
  return std::any_of(kLevelRows.begin(), kLevelRows.end(),
                     [&](const LevelRow& row) { return row.level == level && row.sets; });
}

VfoOperation vfoOperationByName(std::string_view name) {
  if (name == "UP") return VfoOperation::Up;
  if (name == "DOWN") return VfoOperation::Down;
  if (listed(kHamlibVfoOperations, name)) return VfoOperation::Unsupported;
  return VfoOperation::Unknown;
}

// The two IF filters lie one behind the other, so the signal is as narrow as the narrower of them.
// Codes 10 and 9 give 270; codes 2 and 5 give 6000, as the first IF adds no limit. A code missing
// from the table is ignored, and the other IF alone then decides.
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

int strengthOf(int meterReading) {
  // Readings outside the scale are pulled to its ends, so the interpolation below never
  // extrapolates.
  const int reading =
      std::clamp(meterReading, kMeterScale.front().reading, kMeterScale.back().reading);
  for (std::size_t i = 1; i < kMeterScale.size(); ++i) {
    const MeterPoint& low = kMeterScale[i - 1];
    const MeterPoint& high = kMeterScale[i];
    if (reading <= high.reading) {
      // Interpolates in integers, multiplying before dividing to keep the precision. Reading 7
      // gives -54 + 7 * 54 / 15 = -54 + 25 = -29; dividing first would give -33. Reading 20 falls
      // in the second segment and gives 5 * 60 / 15 = 20.
      return low.db + (reading - low.reading) * (high.db - low.db) / (high.reading - low.reading);
    }
  }
  // Not reached with a clamped reading, because the last segment ends at the highest one; it gives
  // the function a value on every path.
  return kMeterScale.back().db;
}

// Does no range check: codes 0 to 12 give 400 to 1000 Hz, and anything else runs past those
// limits.
int pitchHertzOf(int pitchCode) {
  return kLowestPitchHz + 50 * pitchCode;
}

std::optional<int> pitchCodeFor(long hertz) {
  // The range is tested before the arithmetic, which also guarantees that the result fits an int
  // and lies between 0 and 12. Within it 725 Hz gives 14 - 8 = 6, which pitchHertzOf turns back
  // into 700.
  if (hertz < kLowestPitchHz || hertz > kHighestPitchHz) return std::nullopt;
  return static_cast<int>(hertz / 50 - 8);
}

namespace {

struct MeterRow {
  MeterChoice meter;
  char digit;
  // Hamlib numbers its meters as bit flags, so this differs from the radio's digit for ALC: 4
  // here, '3' there. The two must not be swapped.
  int hamlib;
  std::string_view name;
};
constexpr std::array<MeterRow, 4> kMeters = {{
    {MeterChoice::None, '0', 0, ""},
    {MeterChoice::Swr, '1', 1, "SWR"},
    {MeterChoice::Comp, '2', 2, "COMP"},
    {MeterChoice::Alc, '3', 4, "ALC"},
}};

// Dereferences the search result without a check, so every MeterChoice value needs a row in
// kMeters. Adding an enumerator without one would read past the end of the array.
const MeterRow& meterRowOf(MeterChoice meter) {
  return *std::find_if(kMeters.begin(), kMeters.end(),
                       [&](const MeterRow& row) { return row.meter == meter; });
}

}  // namespace

int hamlibMeterOf(MeterChoice meter) {
  return meterRowOf(meter).hamlib;
}

std::optional<MeterChoice> meterNamed(std::string_view text) {
  for (const MeterRow& row : kMeters) {
    // The emptiness test keeps a row without a name from matching blank text; such a row is
    // reached by its number. Numbers are compared as text, so "4" selects ALC but "04" does not,
    // and "3", the radio's own digit for ALC, matches nothing.
    if ((!row.name.empty() && row.name == text) || std::to_string(row.hamlib) == text) {
      return row.meter;
    }
  }
  return std::nullopt;
}

char meterDigitOf(MeterChoice meter) {
  return meterRowOf(meter).digit;
}

std::optional<MeterChoice> meterOfDigit(char digit) {
  for (const MeterRow& row : kMeters) {
    if (row.digit == digit) return row.meter;
  }
  return std::nullopt;
}

double swrOf(int meterReading) {
  // The reflection the meter shows, as a ratio: (1 + r) / (1 - r) for r = reading / 30, as
  // Hamlib's backend for the TS-850, whose meter reads on the same scale, gives it.
  const int reading = std::clamp(meterReading, 0, 30);
  // The end of the scale would divide by zero, so it gets a fixed finite value. The step up to it
  // is large: reading 29 still gives 59.
  if (reading == 30) return 150.0;
  // The ratio with r = reading / 30 simplifies to (30 + reading) / (30 - reading), which equals
  // this expression. Reading 0 gives 1 and reading 10 gives 60 / 20 - 1 = 2.
  return 60.0 / (30.0 - reading) - 1.0;
}

double fractionOf(int meterReading) {
  // The divisor is a double, so the fraction survives: reading 15 gives 0.5, where integer
  // division would give 0.
  return std::clamp(meterReading, 0, 30) / 30.0;
}

// A request for 2400 Hz takes the 2700 row and returns "007007". Zero and negative values fall
// into the first row and so select the narrowest pair, which means a caller that uses such values
// for something else must handle them beforehand.
std::string_view filterCodesFor(long passbandHz) {
  for (const FilterChoice& choice : kFilterChoices) {
    if (passbandHz <= choice.upTo) return choice.codes;
  }
  return kFilterChoices.back().codes;
}

namespace {

// An unknown digit gives no bits at all, which matches no filter row. The passband functions
// therefore answer 0 for it without a check of their own.
std::uint64_t modeBitOf(char modeDigit) {
  const ModeRow* mode = modeByDigit(modeDigit);
  return mode == nullptr ? 0 : mode->bit;
}

// The filters of a mode, widest first (as the table lists them).
std::vector<int> filtersOf(char modeDigit) {
  std::vector<int> widths;
  const std::uint64_t bit = modeBitOf(modeDigit);
  for (const FilterRow& row : kFilters) {
    if ((row.modes & bit) != 0) widths.push_back(row.hertz);
  }
  return widths;
}

template <std::size_t N>
std::string namesOf(const std::array<std::string_view, N>& names) {
  std::string text;
  for (std::string_view name : names) text += std::string(name) + " ";
  return text;
}

}  // namespace

int normalPassbandOf(char modeDigit) {
  const std::vector<int> widths = filtersOf(modeDigit);
  return widths.empty() ? 0 : widths.front();
}

int narrowPassbandOf(char modeDigit) {
  const std::vector<int> widths = filtersOf(modeDigit);
  // Needs at least two filters, as the second in the table's order is the narrow one; with fewer
  // there is nothing to report.
  return widths.size() < 2 ? 0 : widths[1];
}

int widePassbandOf(char) {
  return 0;  // the usual filter of every mode is its widest
}

std::string modeListText() {
  // Hamlib joins mode names with spaces and ends without one, unlike its other lists.
  std::string text = namesOf(kModeNamesInBitOrder);
  // Drops the space that namesOf leaves after the last name. This relies on the list not being
  // empty, since pop_back on an empty string is undefined.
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

// The unit is chosen by magnitude, with both signs tested so that negative values scale in the
// same way. 14250000 gives "14.2500000 MHz", 9990 gives "9.9900 kHz" and 0 gives "0.0 Hz", which
// is also how a missing narrow or wide passband appears.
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
    // The lookup is not checked for null, so each name in kModeNamesInBitOrder must also have a
    // row in kModes.
    const char digit = modeByName(name)->digit;
    text += "\n\t" + std::string(name) +
            "\tNormal: " + hamlibFrequencyText(normalPassbandOf(digit)) +
            ",\tNarrow: " + hamlibFrequencyText(narrowPassbandOf(digit)) +
            ",\tWide: " + hamlibFrequencyText(widePassbandOf(digit));
  }
  return text;
}

// Here the widths are plain whole hertz, unlike the scaled text of the full listing. FM gives the
// lines "Mode=FM", "Normal=12000Hz", "Narrow=6000Hz" and "Wide=0Hz", the last without a line end.
std::string modeBandwidthsText(std::string_view modeName) {
  const ModeRow* mode = modeByName(modeName);
  if (mode == nullptr) return {};
  const auto hz = [](int value) { return std::to_string(value) + "Hz"; };
  return "Mode=" + std::string(mode->name) + "\nNormal=" + hz(normalPassbandOf(mode->digit)) +
         "\nNarrow=" + hz(narrowPassbandOf(mode->digit)) +
         "\nWide=" + hz(widePassbandOf(mode->digit));
}

// The common reflected CRC-32, worked out bit by bit without a table: it starts from all ones and
// inverts the result at the end. The text "123456789" gives 0xCBF43926, a handy check after any
// change.
std::uint32_t crc32Of(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : text) {
    // The cast matters where char is signed: a byte above 0x7F would otherwise be sign-extended
    // and disturb the upper 24 bits of the checksum.
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// The version is copied into the text as given. The line helper ends each entry with a line break,
// so entries that have nothing to list still keep their labelled line.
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
  line("Max RIT: -" + hamlibFrequencyText(kMaxOffset) + "/+" + hamlibFrequencyText(kMaxOffset));
  line("Max XIT: -" + hamlibFrequencyText(kMaxOffset) + "/+" + hamlibFrequencyText(kMaxOffset));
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
  line("\t" + std::to_string(kLowestFrequency) + " Hz - " + std::to_string(kHighestFrequency) +
       " Hz");
  line("\t\tMode list: " + modeListText());
  line("TX ranges #1 for ITU1:");
  for (const auto& [low, high] : kTransmitBands) {
    line("\t" + std::to_string(low) + " Hz - " + std::to_string(high) + " Hz");
  }
  line("Tuning steps:");
  for (const TuningStep& step : kTuningSteps) {
    line("\t" + hamlibFrequencyText(step.hertz) + ":   \t" + modeListText());
  }
  line("Filters:");
  for (const FilterRow& filter : kFilters) {
    std::string modes;
    for (std::string_view name : kModeNamesInBitOrder) {
      // Turns the filter's mode bits back into names. Going through the list in bit order keeps
      // the names in the same sequence as the other listings.
      if ((filter.modes & modeByName(name)->bit) != 0) modes += std::string(name) + " ";
    }
    line("\t" + hamlibFrequencyText(filter.hertz) + ":   \t" + modes);
  }
  // Takes the bandwidth section from the \get_modes answer, skipping the mode names and the line
  // break after them, so that it starts at "Bandwidths:".
  text += modesAndBandwidthsText().substr(std::string_view(kModeNamesWithSpellings).size() + 1);
  text += "\n";
  for (const auto& [what, can] : kCapabilityLines)
    line(std::string(what) + ":\t" + (can ? "Y" : "N"));
  // The previous entry already ended its line, so this line break leaves an empty line before the
  // closing one.
  text += "\nOverall backend warnings: 0";
  return text;
}

// The lines up to the parameter masks have no labels and are told apart by position alone, so none
// may be added, dropped or moved there. The later ones are key=value pairs, which the client reads
// until "done".
std::string dumpStateText() {
  std::string text;
  const auto line = [&](const std::string& s) { text += s + "\n"; };
  line(std::to_string(kProtocolVersion));
  line(std::to_string(kHamlibModelTs450s));
  line(std::to_string(kItuRegion));

  line(rangeLine({kLowestFrequency, kHighestFrequency, kAllModes, -1, -1}));
  // A row of zeros ends a range list, and the client goes on reading ranges until it meets one.
  // The transmit ranges, the tuning steps and the filters each need their own ending row in the
  // same way.
  line("0 0 0 0 0 0 0");
  // Power runs from 5 to 100 W in every mode but AM; the next loop repeats the same bands for AM
  // with 2 to 40 W.
  for (const auto& [low, high] : kTransmitBands) line(rangeLine({low, high, kNotAm, 5000, 100000}));
  for (const auto& [low, high] : kTransmitBands) line(rangeLine({low, high, kAm, 2000, 40000}));
  line("0 0 0 0 0 0 0");

  for (const TuningStep& step : kTuningSteps)
    line(hex(step.modes) + " " + std::to_string(step.hertz));
  line("0 0");
  for (const FilterRow& filter : kFilters)
    line(hex(filter.modes) + " " + std::to_string(filter.hertz));
  line("0 0");

  line(std::to_string(kMaxOffset));  // RIT
  line(std::to_string(kMaxOffset));  // XIT
  line("0");                         // IF shift
  line("0");                         // announcements
  // An empty list still takes up its line. Without it the client would read the attenuator line as
  // the preamplifier's, and everything after it would shift by one.
  line("");                          // preamplifier steps: none
  line("");                          // attenuator steps: none
  line(hex(kFunctions));             // functions read
  line(hex(kFunctions));             // functions set
  line(hex(kReadLevels));            // levels read
  line(hex(kSetLevels));             // levels set
  line(hex(0));                      // parameters read
  line(hex(0));                      // parameters set

  // The labelled part starts here. The two operations make 0x60.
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
  text += "done";
  return text;
}

}  // namespace quorvan::share
