// A logbook line as ADIF fields.
#include "logbook/adif_contact.hpp"

#include <algorithm>
#include <array>

#include "base/control_characters.hpp"
#include "logbook/text_bytes.hpp"

namespace quorvan {

namespace {

struct Band {
  std::string_view name;
  long lowest;  // in units of 10 Hz, both edges in the band
  long highest;
};

// ADIF 3.1.0's band table up to the 2 m band, far beyond what the radio tunes.
constexpr auto kBands = std::to_array<Band>({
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
});

static_assert(
    [] {
      for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].lowest > kBands[i].highest) return false;
        if (i > 0 && kBands[i - 1].highest >= kBands[i].lowest) return false;
      }
      return true;
    }(),
    "the bands run upwards, each apart from the next");

// Views into string literals, so a pointer to a row, as adifModeOf returns it, stays good for the
// whole run.
struct AdifMode {
  std::string_view logged;  // the logbook's Mode field
  std::string_view mode;
  std::string_view submode;  // empty: none
};

constexpr auto kModes = std::to_array<AdifMode>({
    {"LSB", "SSB", "LSB"},
    {"USB", "SSB", "USB"},
    {"CW", "CW", ""},
    {"FM", "FM", ""},
    {"AM", "AM", ""},
    {"FSK", "RTTY", ""},
});

// The fields of a logbook line by the names messages give them, in the order of the line.
struct LoggedField {
  LogbookField field;
  std::string_view name;
};
constexpr std::array<LoggedField, kLogbookFields> kLoggedFields = {{
    {LogbookField::Callsign, "the callsign"},
    {LogbookField::Frequency, "the frequency"},
    {LogbookField::Mode, "the mode"},
    {LogbookField::Date, "the date"},
    {LogbookField::Time, "the time"},
    {LogbookField::Report, "the report"},
    {LogbookField::Notes, "the notes"},
}};

// ADIF's Date runs from 1930 and has four digits of year.
constexpr int kFirstAdifYear = 1930;
constexpr int kLastAdifYear = 9999;

// The number a text of decimal digits writes; none for an empty text or any other character.
std::optional<long> numberOf(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The value's last `width` digits, zero-filled on the left.
template <std::size_t width>
char* putDigits(char* at, unsigned value) {
  for (std::size_t i = width; i-- > 0; value /= 10) at[i] = static_cast<char>('0' + value % 10);
  return at + width;
}

// The digits of a value of no sign, zero-filled on the left to the width; a value of more digits
// is whole.
char* putZeroFilled(char* at, unsigned value, std::size_t width) {
  std::size_t digits = 1;
  for (unsigned rest = value; rest >= 10; rest /= 10) ++digits;
  const std::size_t all = std::max(digits, width);
  for (std::size_t i = all; i-- > 0; value /= 10) at[i] = static_cast<char>('0' + value % 10);
  return at + all;
}

// The parts of a date and a time have their widths, bar a year past 9999.
char* putDate(char* at, const UtcDateTime& when) {
  const auto year = static_cast<unsigned>(when.year);
  at = year < 10'000 ? putDigits<4>(at, year) : putZeroFilled(at, year, 4);
  at = putDigits<2>(at, static_cast<unsigned>(when.month));
  return putDigits<2>(at, static_cast<unsigned>(when.day));
}

char* putTime(char* at, const UtcDateTime& when) {
  at = putDigits<2>(at, static_cast<unsigned>(when.hour));
  at = putDigits<2>(at, static_cast<unsigned>(when.minute));
  return putDigits<2>(at, static_cast<unsigned>(when.second));
}

// The panel's frequencies have one or two digits of megahertz.
char* putFrequency(char* at, long tenHertz) {
  const auto megahertz = static_cast<unsigned>(tenHertz / 100'000);
  at = megahertz < 10    ? putDigits<1>(at, megahertz)
       : megahertz < 100 ? putDigits<2>(at, megahertz)
                         : putZeroFilled(at, megahertz, 1);
  *at++ = '.';
  return putDigits<5>(at, static_cast<unsigned>(tenHertz % 100'000));
}

// The text as a string, for the header and the tests.
template <class Put, class Value>
std::string textOf(Put put, const Value& value) {
  ComputedText text;
  text.endAt(put(text.begin(), value));
  return std::string(text.view());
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
std::optional<std::string> shapeFault(const LogbookLineView& line, bool printable) {
  if (line.cut) {
    return "is longer than any line Alt-A writes (more than " +
           std::to_string(kLongestLogbookLine) + " bytes)";
  }
  if (line.fields != kLogbookFields) {
    return "holds " + std::to_string(line.fields) + " field" + (line.fields == 1 ? "" : "s") +
           ", not the " + std::to_string(kLogbookFields) + " of a contact";
  }
  if (line.field(LogbookField::Callsign).empty()) return "has no callsign";
  // A control character (a hand edit: Alt-A takes none) is not allowed in an ADIF string. The
  // line of seven fields holds nothing but them, commas and blanks: it is asked first.
  if (printable || !holdsControlByte(line.text)) return std::nullopt;
  for (const LoggedField& logged : kLoggedFields) {
    const std::string_view text = line.field(logged.field);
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
  return textOf(putDate, when);
}

std::string adifTime(const UtcDateTime& when) {
  return textOf(putTime, when);
}

std::optional<std::string> makeAdifRecord(AdifRecord& record, const LogbookLineView& line,
                                          const AdifUtcOf& utcOf) {
  const bool printable = isPrintableAscii(line.text);
  if (auto fault = shapeFault(line, printable)) return fault;
  const std::string_view frequency = line.field(LogbookField::Frequency);
  const std::string_view modeName = line.field(LogbookField::Mode);
  const std::string_view date = line.field(LogbookField::Date);
  const std::string_view time = line.field(LogbookField::Time);
  const std::optional<long> tenHertz = loggedTenHertz(frequency);
  if (!tenHertz) {
    return "the frequency " + quoted(frequency) + " is not in the panel's form (such as 14.195.00)";
  }
  const AdifMode* mode = adifModeOf(modeName);
  if (mode == nullptr && !modeName.empty()) {
    return "the mode " + quoted(modeName) + " is none of the radio's (LSB, USB, CW, FM, AM, FSK)";
  }
  const std::optional<LocalDateTime> local = dateTimeFromTexts(date, time);
  if (!local && !dateTimeFromTexts(date, "00:00:00")) {
    return "the date " + quoted(date) + " is no day of the calendar written MM-DD-YYYY";
  }
  if (!local) return "the time " + quoted(time) + " is no time of day written HH:MM:SS";
  const std::optional<UtcDateTime> utc = utcOf(*local);
  if (!utc) {
    return "the clock cannot place " + std::string(date) + " " + std::string(time) + " in UTC";
  }
  if (utc->year < kFirstAdifYear || utc->year > kLastAdifYear) {
    return "the date falls in the year " + std::to_string(utc->year) +
           " in UTC, and ADIF's dates run from 1930 to 9999";
  }

  record.clear(printable);
  record.add(AdifName::Call, line.field(LogbookField::Callsign));
  record.addComputed(AdifName::QsoDate, [&](char* at) { return putDate(at, *utc); });
  record.addComputed(AdifName::TimeOn, [&](char* at) { return putTime(at, *utc); });
  if (*tenHertz > 0) {
    record.addComputed(AdifName::Freq, [&](char* at) { return putFrequency(at, *tenHertz); });
    if (const auto band = adifBand(*tenHertz)) record.add(AdifName::Band, *band);
  }
  if (mode != nullptr) {
    record.add(AdifName::Mode, mode->mode);
    record.add(AdifName::Submode, mode->submode);
  }
  record.add(AdifName::RstSent, line.field(LogbookField::Report));
  record.add(AdifName::Comment, line.field(LogbookField::Notes));
  return std::nullopt;
}

std::optional<long> loggedTenHertz(std::string_view field) {
  if (field.empty()) return 0;
  // Megahertz (none below 1 MHz, at most two digits), "." kilohertz, "." tens of hertz: the
  // dots stand 7 and 3 places from the end.
  const std::size_t size = field.size();
  if (size >= 7 && size <= 9 && field[size - 7] == '.' && field[size - 3] == '.') {
    const std::optional<long> megahertz = size == 7 ? 0 : numberOf(field.substr(0, size - 7));
    const std::optional<long> kilohertz = numberOf(field.substr(size - 6, 3));
    const std::optional<long> tens = numberOf(field.substr(size - 2));
    if (!megahertz || !kilohertz || !tens) return std::nullopt;
    return *megahertz * 100'000 + *kilohertz * 100 + *tens;
  }
  // Below 100 kHz the panel shows the bare number.
  if (size <= 4) return numberOf(field);
  return std::nullopt;
}

std::optional<std::string_view> adifBand(long tenHertz) {
  // The band is the last that starts at or below the frequency, if it reaches it.
  const auto above = std::upper_bound(kBands.begin(), kBands.end(), tenHertz,
                                      [](long f, const Band& band) { return f < band.lowest; });
  if (above == kBands.begin()) return std::nullopt;
  const Band& band = *(above - 1);
  if (tenHertz > band.highest) return std::nullopt;
  return band.name;
}

std::string adifFrequency(long tenHertz) {
  return textOf(putFrequency, tenHertz);
}

}  // namespace quorvan
