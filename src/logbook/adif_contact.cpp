// A logbook line as ADIF fields.
#include "logbook/adif_contact.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/control_characters.hpp"

namespace quorvan {

namespace {

struct Band {
  std::string_view name;
  long lowest;  // in units of 10 Hz, both edges in the band
  long highest;
};

// ADIF 3.1.0's band table up to the 2 m band, far beyond what the radio tunes.
constexpr std::array<Band, 16> kBands = {{
    {"2190m", 13'570, 13'780},
    {"630m", 47'200, 47'900},
    {"560m", 50'100, 50'400},
    {"160m", 180'000, 200'000},
    {"80m", 350'000, 400'000},
    {"60m", 506'000, 545'000},
    {"40m", 700'000, 730'000},
    {"30m", 1'010'000, 1'015'000},
    {"20m", 1'400'000, 1'435'000},
    {"17m", 1'806'800, 1'816'800},
    {"15m", 2'100'000, 2'145'000},
    {"12m", 2'489'000, 2'499'000},
    {"10m", 2'800'000, 2'970'000},
    {"6m", 5'000'000, 5'400'000},
    {"4m", 7'000'000, 7'100'000},
    {"2m", 14'400'000, 14'800'000},
}};

// Views into string literals, so a pointer to a row, as adifModeOf returns it, stays good for the
// whole run.
struct AdifMode {
  std::string_view logged;  // the logbook's Mode field
  std::string_view mode;
  std::string_view submode;  // empty: none
};

constexpr std::array<AdifMode, 6> kModes = {{
    {"LSB", "SSB", "LSB"},
    {"USB", "SSB", "USB"},
    {"CW", "CW", ""},
    {"FM", "FM", ""},
    {"AM", "AM", ""},
    {"FSK", "RTTY", ""},
}};

// The fields of a logbook line by the names messages give them, in the order of the line.
struct LoggedField {
  std::string LogEntry::*field;
  std::string_view name;
};
constexpr std::array<LoggedField, kLogbookFields> kLoggedFields = {{
    {&LogEntry::callsign, "the callsign"},
    {&LogEntry::frequency, "the frequency"},
    {&LogEntry::mode, "the mode"},
    {&LogEntry::date, "the date"},
    {&LogEntry::time, "the time"},
    {&LogEntry::report, "the report"},
    {&LogEntry::notes, "the notes"},
}};

// ADIF's Date runs from 1930 and has four digits of year.
constexpr int kFirstAdifYear = 1930;
constexpr int kLastAdifYear = 9999;

bool isDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks neither for digits nor for overflow: callers test with isDigits first and pass at most
// four characters. An empty text gives 0, which loggedTenHertz uses for a field without megahertz.
long numberOf(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The value's digits, zero-filled on the left to the width (values of more digits are whole).
void appendZeroFilled(std::string& out, long value, std::size_t width) {
  // 24 characters hold any 64-bit value with its sign, so the conversion cannot run out of room.
  char digits[24];
  const std::size_t count =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  if (count < width) out.append(width - count, '0');
  out.append(digits, count);
}

std::string zeroFilled(long value, std::size_t width) {
  std::string text;
  appendZeroFilled(text, value, width);
  return text;
}

std::string quoted(std::string_view text) {
  return "'" + withControlCharactersShown(text) + "'";
}

// Matches the whole text, upper and lower case distinct; nullptr means the mode is not in the
// table, which includes an empty one.
const AdifMode* adifModeOf(std::string_view logged) {
  const auto it = std::find_if(kModes.begin(), kModes.end(),
                               [&](const AdifMode& m) { return m.logged == logged; });
  return it == kModes.end() ? nullptr : &*it;
}

// What keeps the line's text from being a contact, before its values are read.
std::optional<std::string> shapeFault(const LogbookLine& line) {
  // Tested before the number of fields, so an overlong line is reported as such whatever its
  // fields hold.
  if (line.cut) {
    return "is longer than any line Alt-A writes (more than " +
           std::to_string(kLongestLogbookLine) + " bytes)";
  }
  if (line.fields != kLogbookFields) {
    return "holds " + std::to_string(line.fields) + " field" + (line.fields == 1 ? "" : "s") +
           ", not the " + std::to_string(kLogbookFields) + " of a contact";
  }
  // Of the fields, the callsign alone is refused here for being empty. An empty date or time is
  // caught later, when the values are read, and the rest may stay empty.
  if (line.entry.callsign.empty()) return "has no callsign";
  // A control character (a hand edit: Alt-A takes none) is not allowed in an ADIF string.
  for (const LoggedField& logged : kLoggedFields) {
    const std::string& text = line.entry.*logged.field;
    const auto control = std::find_if(text.begin(), text.end(), isControlCharacter);
    if (control != text.end()) {
      return "has the control character " +
             withControlCharactersShown(std::string_view(&*control, 1)) + " in " +
             std::string(logged.name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string adifDate(const UtcDateTime& when) {
  std::string text;
  appendZeroFilled(text, when.year, 4);
  appendZeroFilled(text, when.month, 2);
  appendZeroFilled(text, when.day, 2);
  return text;
}

std::string adifTime(const UtcDateTime& when) {
  std::string text;
  appendZeroFilled(text, when.hour, 2);
  appendZeroFilled(text, when.minute, 2);
  appendZeroFilled(text, when.second, 2);
  return text;
}

// Returns at the first fault, so a line with several is reported for one of them. The string
// alternative is the end of a sentence about the line, and the fields are built only after every
// check has passed.
std::variant<std::vector<AdifField>, std::string> adifContactOf(const LogbookLine& line,
                                                                const AdifUtcOf& utcOf) {
  if (auto fault = shapeFault(line)) return *fault;
  const LogEntry& e = line.entry;
  const std::optional<long> tenHertz = loggedTenHertz(e.frequency);
  if (!tenHertz) {
    return "the frequency " + quoted(e.frequency) +
           " is not in the panel's form (such as 14.195.00)";
  }
  const AdifMode* mode = adifModeOf(e.mode);
  // An empty mode is accepted and leaves MODE and SUBMODE out of the record; a mode that is filled
  // in but unknown is a fault.
  if (mode == nullptr && !e.mode.empty()) {
    return "the mode " + quoted(e.mode) + " is none of the radio's (LSB, USB, CW, FM, AM, FSK)";
  }
  // The date is tried with midnight first, so that a failure of the next check, which uses the
  // logged time, can be blamed on the time.
  if (!dateTimeFromTexts(e.date, "00:00:00")) {
    return "the date " + quoted(e.date) + " is no day of the calendar written MM-DD-YYYY";
  }
  const std::optional<LocalDateTime> local = dateTimeFromTexts(e.date, e.time);
  if (!local) return "the time " + quoted(e.time) + " is no time of day written HH:MM:SS";
  const std::optional<UtcDateTime> utc = utcOf(*local);
  if (!utc) return "the clock cannot place " + e.date + " " + e.time + " in UTC";
  // Checked after the conversion, because the shift to UTC can change the year: an evening on
  // 12-31-9999 west of Greenwich falls in the year 10000, which no longer fits the four digits of
  // a date.
  if (utc->year < kFirstAdifYear || utc->year > kLastAdifYear) {
    return "the date falls in the year " + std::to_string(utc->year) +
           " in UTC, and ADIF's dates run from 1930 to 9999";
  }

  std::vector<AdifField> fields;
  // The most a contact can have: the calls below add nine fields at the utmost.
  fields.reserve(9);
  // Dropping empty values here keeps the promise that a field's value is never empty. CW, for one,
  // has no submode and so gets no SUBMODE.
  const auto add = [&fields](std::string_view name, std::string value,
                             std::string_view loggedAs = {}, std::string_view intlName = {}) {
    if (!value.empty()) fields.push_back({name, std::move(value), loggedAs, intlName});
  };
  add("CALL", e.callsign, "the callsign");
  add("QSO_DATE", adifDate(*utc));
  add("TIME_ON", adifTime(*utc));
  // Zero means that no frequency was logged, so neither field is written. A frequency outside the
  // table's bands keeps FREQ and goes without BAND.
  if (*tenHertz > 0) {
    add("FREQ", adifFrequency(*tenHertz));
    if (const auto band = adifBand(*tenHertz)) add("BAND", std::string(*band));
  }
  if (mode != nullptr) {
    add("MODE", std::string(mode->mode));
    add("SUBMODE", std::string(mode->submode));
  }
  add("RST_SENT", e.report, "the report");
  add("COMMENT", e.notes, "the notes", "COMMENT_INTL");
  return fields;
}

// Works on fixed positions. In "14.195.00" the first dot is at 2 and the rest is "195.00", which
// gives 14 * 100000 + 195 * 100 + 0 = 1419500. ".500.00" has no megahertz and gives 50000, and a
// bare "9999" is taken as it stands, while five digits without dots are refused.
std::optional<long> loggedTenHertz(std::string_view field) {
  if (field.empty()) return 0;
  // Below 100 kHz the panel shows the bare number.
  if (isDigits(field))
    return field.size() <= 4 ? std::optional<long>(numberOf(field)) : std::nullopt;
  // Megahertz (none below 1 MHz, at most two digits), "." kilohertz, "." tens of hertz.
  const auto firstDot = field.find('.');
  if (firstDot == std::string_view::npos || firstDot > 2) return std::nullopt;
  const std::string_view megahertz = field.substr(0, firstDot);
  const std::string_view rest = field.substr(firstDot + 1);
  if (rest.size() != 6 || rest[3] != '.') return std::nullopt;
  const std::string_view kilohertz = rest.substr(0, 3);
  const std::string_view tens = rest.substr(4, 2);
  // Empty megahertz are allowed, but the other two parts must be all digits, since numberOf would
  // turn anything else into a wrong number.
  if ((!megahertz.empty() && !isDigits(megahertz)) || !isDigits(kilohertz) || !isDigits(tens)) {
    return std::nullopt;
  }
  return numberOf(megahertz) * 100'000 + numberOf(kilohertz) * 100 + numberOf(tens);
}

// The bands do not overlap, so the first match is the only one: 1419500 lies between 1400000 and
// 1435000 and gives "20m".
std::optional<std::string_view> adifBand(long tenHertz) {
  for (const Band& band : kBands) {
    if (tenHertz >= band.lowest && tenHertz <= band.highest) return band.name;
  }
  return std::nullopt;
}

// The remainder has to be filled to five digits: 705000 is 7 and 5000, written "7.05000"; without
// the zero it would read "7.5000", another frequency.
std::string adifFrequency(long tenHertz) {
  return std::to_string(tenHertz / 100'000) + "." + zeroFilled(tenHertz % 100'000, 5);
}

}  // namespace quorvan
