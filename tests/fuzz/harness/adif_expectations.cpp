// What an ADIF export must give, from the logbook's rules.
#include "harness/adif_expectations.hpp"

#include "harness/fuzz_check.hpp"
#include "logbook/logbook_lines.hpp"
#include "support/adx_reader.hpp"

namespace quorvan::fuzz {

using testing::AdifFields;

namespace {

// One non-blank line of the logbook, as contactsOf cuts it and recordOf judges it. The fields are
// views into the caller's text, so a Contact must not outlive that text.
struct Contact {
  int number = 0;  // the line's number in the file, from 1
  std::vector<std::string_view> fields;
  bool tooLong = false;  // longer than the reader keeps of a line
};

// An empty line counts as blank too. Only spaces do: a line holding just a tab is kept, and ends
// up damaged for want of seven fields.
bool holdsOnlyBlanks(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// Every line of the text that holds more than blanks, its fields cut at the commas and without
// their leading blanks. A line ends at CR LF, at LF and at a CR on its own.
std::vector<Contact> contactsOf(std::string_view text) {
  std::vector<Contact> contacts;
  // The count goes up in the loop header, so a blank line skipped by continue still takes a number
  // and later contacts keep their true line numbers.
  for (int number = 1; !text.empty(); ++number) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(0, end);
    std::size_t next = end;
    // CR LF has to be taken as one end; taken as two, it would add an empty line and shift every
    // later number. A CR as the very last byte compares unequal to the pair and counts as one.
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    text.remove_prefix(next);
    if (holdsOnlyBlanks(line)) continue;
    // An overlong line is still kept as a contact, so that it is reported as damaged instead of
    // vanishing. The length leaves out the line end, and a line of exactly the limit passes.
    Contact contact{number, {}, line.size() > kLongestLogbookLine};
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      // After the last comma the count is huge and substr stops at the line's end. Empty fields
      // are kept: "a,,b" gives three fields, and a trailing comma gives an empty last one.
      std::string_view field = line.substr(start, comma - start);
      while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
      contact.fields.push_back(field);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    contacts.push_back(std::move(contact));
  }
  return contacts;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Has no check of its own for digits or overflow: callers test with allDigits first and pass at
// most four digits. An empty text gives 0.
long valueOf(std::string_view digits) {
  long value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The Frequency field in units of 10 Hz: empty (none yet), up to four digits of 10 Hz below
// 100 kHz, or megahertz (up to two digits) "." kilohertz (three) "." tens of hertz (two).
std::optional<long> tenHertzOf(std::string_view field) {
  // Zero is not the same as no value: recordOf leaves FREQ and BAND out for zero, but calls the
  // line damaged for nullopt.
  if (field.empty()) return 0;
  if (allDigits(field))
    return field.size() <= 4 ? std::optional<long>(valueOf(field)) : std::nullopt;
  const std::size_t first = field.find('.');
  // The length is tested before the second point is looked up, which keeps that index inside the
  // field. In "14.195.00" the first point is at 2, the length is 9 and the second point is at 6.
  if (first == std::string_view::npos || first > 2 || field.size() != first + 7 ||
      field[first + 4] != '.') {
    return std::nullopt;
  }
  const std::string_view megahertz = field.substr(0, first);
  const std::string_view kilohertz = field.substr(first + 1, 3);
  const std::string_view tens = field.substr(first + 5, 2);
  // The megahertz may be missing altogether: ".500.00" is taken as 500 kHz.
  if ((!megahertz.empty() && !allDigits(megahertz)) || !allDigits(kilohertz) || !allDigits(tens)) {
    return std::nullopt;
  }
  // "14.195.00" gives 1400000 + 19500 + 0 = 1419500 units of 10 Hz.
  return valueOf(megahertz) * 100'000 + valueOf(kilohertz) * 100 + valueOf(tens);
}

// MM-DD-YYYY and HH:MM:SS, a day of the calendar and a time of the day.
std::optional<LocalDateTime> localTimeOf(std::string_view date, std::string_view time) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-' || time.size() != 8 || time[2] != ':' ||
      time[5] != ':') {
    return std::nullopt;
  }
  // Signs and blanks inside a part are refused here, before valueOf turns the parts into numbers.
  for (const std::string_view part : {date.substr(0, 2), date.substr(3, 2), date.substr(6, 4),
                                      time.substr(0, 2), time.substr(3, 2), time.substr(6, 2)}) {
    if (!allDigits(part)) return std::nullopt;
  }
  const auto n = [](std::string_view part) { return static_cast<int>(valueOf(part)); };
  // The logged date starts with the month, while LocalDateTime is filled from the year down.
  const LocalDateTime when{n(date.substr(6, 4)), n(date.substr(0, 2)), n(date.substr(3, 2)),
                           n(time.substr(0, 2)), n(time.substr(3, 2)), n(time.substr(6, 2))};
  const bool leap = (when.year % 4 == 0 && when.year % 100 != 0) || when.year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month's range is tested before it indexes the table of days; the short circuit keeps month
  // 0 or 13 from reading outside it.
  if (when.month < 1 || when.month > 12 || when.day < 1 || when.day > days[when.month - 1] ||
      when.hour > 23 || when.minute > 59 || when.second > 59) {
    return std::nullopt;
  }
  return when;
}

// Holds for 0 to 99 only: 7 gives "07", while 100 would give a first character that is no digit.
std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

struct ModeOf {
  std::string_view logged, mode, submode;
};
// An empty submode means that the record gets no SUBMODE field.
constexpr ModeOf kModes[] = {{"LSB", "SSB", "LSB"}, {"USB", "SSB", "USB"}, {"CW", "CW", ""},
                             {"FM", "FM", ""},      {"AM", "AM", ""},      {"FSK", "RTTY", ""}};

struct BandInHertz {
  const char* name;
  long long lowest, highest;
};

// The strict reader's band table, in hertz.
const std::vector<BandInHertz>& bandsInHertz() {
  static const std::vector<BandInHertz> bands = [] {
    std::vector<BandInHertz> out;
    for (const auto& band : testing::adif_rules::kBands) {
      out.push_back({band.name, testing::adif_rules::hertzOf(band.lowerMhz),
                     testing::adif_rules::hertzOf(band.upperMhz)});
    }
    return out;
  }();
  return bands;
}

bool holdsControlCharacters(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 text are negative and would all pass for control
    // characters without this cast.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
}

// The record a contact must give, or none for a damaged line.
std::optional<AdifFields> recordOf(const Contact& contact, const UtcOf& utcOf) {
  const auto& f = contact.fields;
  // The field count is settled here, which makes the fixed indexes up to f[6] below valid.
  if (contact.tooLong || f.size() != 7 || f[0].empty()) return std::nullopt;
  for (const std::string_view field : f) {
    if (holdsControlCharacters(field)) return std::nullopt;
  }
  const auto tenHertz = tenHertzOf(f[1]);
  const ModeOf* mode = nullptr;
  for (const ModeOf& m : kModes) {
    // The match is exact: lower case or a trailing blank makes the mode unknown, and the line
    // damaged. An empty mode is allowed and leaves MODE out.
    if (m.logged == f[2]) mode = &m;
  }
  const auto local = localTimeOf(f[3], f[4]);
  if (!tenHertz || (mode == nullptr && !f[2].empty()) || !local) return std::nullopt;
  // The year is judged after conversion, so a local time on the last evening of 1929 can still
  // count if it falls in 1930 in UTC.
  const auto utc = utcOf(*local);
  // ADIF's dates run from 1930 on, and have four digits of year.
  if (!utc || utc->year < 1930 || utc->year > 9999) return std::nullopt;

  AdifFields record;
  record["CALL"] = f[0];
  record["QSO_DATE"] = std::to_string(utc->year) + twoDigits(utc->month) + twoDigits(utc->day);
  record["TIME_ON"] = twoDigits(utc->hour) + twoDigits(utc->minute) + twoDigits(utc->second);
  if (*tenHertz > 0) {
    std::string decimals = std::to_string(*tenHertz % 100'000);
    // Without the zeros 7.005.00, held as 700500, would come out as "7.500" instead of "7.00500".
    decimals.insert(0, 5 - decimals.size(), '0');
    record["FREQ"] = std::to_string(*tenHertz / 100'000) + "." + decimals;
    const long long hertz = *tenHertz * 10LL;
    for (const BandInHertz& band : bandsInHertz()) {
      // Both edges belong to the band. A frequency outside every band keeps its FREQ and gets no
      // BAND.
      if (hertz >= band.lowest && hertz <= band.highest) record["BAND"] = band.name;
    }
  }
  if (mode != nullptr) {
    record["MODE"] = mode->mode;
    if (!mode->submode.empty()) record["SUBMODE"] = mode->submode;
  }
  if (!f[5].empty()) record["RST_SENT"] = f[5];
  if (!f[6].empty()) record["COMMENT"] = f[6];
  return record;
}

}  // namespace

ExpectedExport expectedExport(std::string_view logbookText, const UtcOf& utcOf) {
  ExpectedExport expected;
  for (const Contact& contact : contactsOf(logbookText)) {
    // Each contact goes into exactly one of the two lists, and both stay in file order.
    if (auto record = recordOf(contact, utcOf)) {
      expected.records.emplace_back(contact.number, std::move(*record));
    } else {
      expected.damagedLines.push_back(contact.number);
    }
  }
  return expected;
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    // Bytes above 0x7F fail whether char is signed (below 0x20) or unsigned (above 0x7E).
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

std::variant<testing::AdifFile, std::string> readAdiStrictly(std::string_view text) {
  try {
    return testing::readAdifStrictly(text);
  } catch (const testing::AdifError& error) {
    // The message is copied because the error object ends with the handler. Exceptions of other
    // types pass through to the caller.
    return std::string(error.what());
  }
}

std::variant<testing::AdifFile, std::string> readAdxExportStrictly(std::string_view text) {
  try {
    return testing::readAdxStrictly(text);
  } catch (const testing::AdifError& error) {
    return std::string(error.what());
  }
}

std::string fieldsText(const AdifFields& fields) {
  std::string text;
  for (const auto& [name, data] : fields) text += name + "=" + printable(data) + " ";
  return text;
}

}  // namespace quorvan::fuzz
