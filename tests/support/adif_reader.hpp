// A strict reader of ADIF 3.1.0 text in its ADI form, written for the tests from the published
// ADIF 3.1.0 rules and independent of the program's writer: an optional header (text that does
// not begin with "<", header fields, <EOH>), then records of fields ended by <EOR>. A field is
// <NAME:LENGTH> or <NAME:LENGTH:TYPE> followed by exactly LENGTH bytes of data; names are read
// without regard to case. Stricter than those rules where a writer has no reason to
// differ: only blanks and line ends between fields, only the fields this reader knows, every
// value checked against its data type or enumeration, and FREQ within BAND when both are given.
// Anything else throws AdifError, naming the byte where the text went wrong.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::testing {

class AdifError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using AdifFields = std::map<std::string, std::string>;  // upper-case name to data

struct AdifFile {
  bool hasHeader = false;
  std::string headerText;  // before the first field
  AdifFields header;
  std::vector<AdifFields> records;
};

namespace adif_rules {

// Frequencies as whole hertz from a decimal text in megahertz ("7.05", ".1357"); -1 for text
// that is no such number or has more than six decimals.
inline long long hertzOf(std::string_view megahertz) {
  const auto point = megahertz.find('.');
  const std::string_view whole = megahertz.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : megahertz.substr(point + 1);
  if ((whole.empty() && fraction.empty()) || fraction.size() > 6) return -1;
  long long hz = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return -1;
    hz = hz * 10 + (c - '0');
  }
  std::string sixDecimals(fraction);
  sixDecimals.resize(6, '0');
  for (char c : sixDecimals) {
    if (c < '0' || c > '9') return -1;
    hz = hz * 10 + (c - '0');
  }
  return hz;
}

struct BandEdges {
  const char* name;
  const char* lowerMhz;
  const char* upperMhz;
};

// The Band enumeration of ADIF 3.1.0.
inline constexpr BandEdges kBands[] = {
    {"2190m", ".1357", ".1378"},   {"630m", ".472", ".479"},    {"560m", ".501", ".504"},
    {"160m", "1.8", "2.0"},        {"80m", "3.5", "4.0"},       {"60m", "5.06", "5.45"},
    {"40m", "7.0", "7.3"},         {"30m", "10.1", "10.15"},    {"20m", "14.0", "14.35"},
    {"17m", "18.068", "18.168"},   {"15m", "21.0", "21.45"},    {"12m", "24.890", "24.99"},
    {"10m", "28.0", "29.7"},       {"6m", "50", "54"},          {"4m", "70", "71"},
    {"2m", "144", "148"},          {"1.25m", "222", "225"},     {"70cm", "420", "450"},
    {"33cm", "902", "928"},        {"23cm", "1240", "1300"},    {"13cm", "2300", "2450"},
    {"9cm", "3300", "3500"},       {"6cm", "5650", "5925"},     {"3cm", "10000", "10500"},
    {"1.25cm", "24000", "24250"},  {"6mm", "47000", "47200"},   {"4mm", "75500", "81000"},
    {"2.5mm", "119980", "120020"}, {"2mm", "142000", "149000"}, {"1mm", "241000", "250000"},
};

inline std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

inline const BandEdges* bandNamed(std::string_view name) {
  for (const BandEdges& band : kBands) {
    if (upper(band.name) == upper(name)) return &band;
  }
  return nullptr;
}

// The modes of the Mode enumeration this reader knows, each with its submodes.
inline const std::map<std::string, std::set<std::string>>& modes() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"AM", {}},         {"CW", {"PCW"}},
      {"FM", {}},         {"SSB", {"LSB", "USB"}},
      {"RTTY", {"ASCI"}}, {"PSK", {"PSK31", "PSK63"}},
      {"FT8", {}},
  };
  return table;
}

inline bool isDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline int number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Date: YYYYMMDD, a day of the calendar from 1930 on.
inline bool isDate(std::string_view d) {
  if (d.size() != 8 || !isDigits(d)) return false;
  const int year = number(d.substr(0, 4));
  const int month = number(d.substr(4, 2));
  const int day = number(d.substr(6, 2));
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1930 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

// Time: HHMM or HHMMSS.
inline bool isTime(std::string_view t) {
  if ((t.size() != 4 && t.size() != 6) || !isDigits(t)) return false;
  return number(t.substr(0, 2)) <= 23 && number(t.substr(2, 2)) <= 59 &&
         (t.size() == 4 || number(t.substr(4, 2)) <= 59);
}

// Number: an optional minus sign, digits with at most one decimal point.
inline bool isNumber(std::string_view n) {
  if (n.starts_with('-')) n.remove_prefix(1);
  const auto point = n.find('.');
  const std::string_view whole = n.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : n.substr(point + 1);
  return !(whole.empty() && fraction.empty()) && isDigits(whole) && isDigits(fraction);
}

// String: ASCII characters 32 to 126. With utf8, also whole UTF-8 sequences beyond ASCII,
// which many loggers read although ADIF keeps its ADI strings to ASCII.
inline bool isString(std::string_view s, bool utf8) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 32 && b <= 126) continue;
    if (!utf8) return false;
    const std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length - 1;
  }
  return true;
}

inline bool isHeaderField(const std::string& name) {
  return name == "ADIF_VER" || name == "PROGRAMID" || name == "PROGRAMVERSION" ||
         name == "CREATED_TIMESTAMP";
}

inline bool isRecordField(const std::string& name) {
  static const std::set<std::string> known = {"CALL", "QSO_DATE", "TIME_ON",  "FREQ",   "BAND",
                                              "MODE", "SUBMODE",  "RST_SENT", "COMMENT"};
  return known.contains(name);
}

// The international fields this reader knows, which ADIF allows in its ADX form alone.
inline bool isIntlRecordField(const std::string& name) {
  return name == "COMMENT_INTL";
}

// IntlString: Unicode characters (here already decoded from UTF-8) without line breaks.
inline bool isIntlString(std::string_view s) {
  return s.find_first_of("\r\n") == std::string_view::npos;
}

// The value of one field by its data type; empty when it is right, else what is wrong.
inline std::string valueFault(const std::string& name, const std::string& data, bool utf8) {
  if (name == "ADIF_VER") {
    const auto a = data.find('.');
    const auto b = data.find('.', a == std::string::npos ? a : a + 1);
    const bool ok = a != std::string::npos && b != std::string::npos && a > 0 && b > a + 1 &&
                    b + 1 < data.size() && isDigits(data.substr(0, a)) &&
                    isDigits(data.substr(a + 1, b - a - 1)) && isDigits(data.substr(b + 1));
    return ok ? "" : "not a version";
  }
  if (name == "CREATED_TIMESTAMP") {
    const bool ok = data.size() == 15 && data[8] == ' ' && isDate(data.substr(0, 8)) &&
                    data.substr(9).size() == 6 && isTime(data.substr(9));
    return ok ? "" : "not YYYYMMDD HHMMSS";
  }
  if (name == "QSO_DATE") return isDate(data) ? "" : "not a Date";
  if (name == "TIME_ON") return isTime(data) ? "" : "not a Time";
  if (name == "FREQ") return isNumber(data) ? "" : "not a Number";
  if (name == "BAND") return bandNamed(data) != nullptr ? "" : "not in the Band enumeration";
  if (name == "MODE") return modes().contains(upper(data)) ? "" : "not a known Mode";
  return isString(data, utf8) ? "" : "not a String";
}

// What is wrong with a whole record whose fields each hold a right value; empty when nothing.
inline std::string recordFault(const AdifFields& record) {
  if (record.empty()) return "an empty record";
  for (const char* needed : {"CALL", "QSO_DATE", "TIME_ON"}) {
    if (!record.contains(needed)) return std::string("a record without ") + needed;
  }
  if (record.contains("SUBMODE")) {
    if (!record.contains("MODE")) return "SUBMODE without MODE";
    if (!modes().at(upper(record.at("MODE"))).contains(upper(record.at("SUBMODE")))) {
      return "SUBMODE " + record.at("SUBMODE") + " is not one of MODE " + record.at("MODE");
    }
  }
  if (record.contains("FREQ") && record.contains("BAND")) {
    const BandEdges& band = *bandNamed(record.at("BAND"));
    const long long hz = hertzOf(record.at("FREQ"));
    if (hz < hertzOf(band.lowerMhz) || hz > hertzOf(band.upperMhz)) {
      return "FREQ " + record.at("FREQ") + " outside BAND " + record.at("BAND");
    }
  }
  return "";
}

}  // namespace adif_rules

// Reads the whole text or throws AdifError.
inline AdifFile readAdifStrictly(std::string_view text, bool utf8Strings = false) {
  using namespace adif_rules;
  AdifFile file;
  std::size_t pos = 0;
  const auto fail = [&](const std::string& what) {
    throw AdifError("byte " + std::to_string(pos) + ": " + what);
  };
  if (!text.empty() && text[0] != '<') {
    file.hasHeader = true;
    pos = std::min(text.find('<'), text.size());
    file.headerText = std::string(text.substr(0, pos));
  }
  bool inHeader = file.hasHeader;
  AdifFields current;
  const auto skipBlanks = [&] {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n')) {
      ++pos;
    }
  };
  skipBlanks();
  while (pos < text.size()) {
    if (text[pos] != '<') fail("text between fields");
    const std::size_t start = pos++;
    std::string name;
    while (pos < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_')) {
      name += text[pos++];
    }
    if (name.empty()) fail("a field without a name");
    name = upper(name);
    if (pos < text.size() && text[pos] == '>') {
      ++pos;
      if (name == "EOH") {
        if (!inHeader) fail("<EOH> outside a header");
        inHeader = false;
        file.header = std::move(current);
      } else if (name == "EOR") {
        if (inHeader) fail("<EOR> inside the header");
        if (const std::string fault = recordFault(current); !fault.empty()) fail(fault);
        file.records.push_back(std::move(current));
      } else {
        fail("<" + name + "> without a length");
      }
      current.clear();
      skipBlanks();
      continue;
    }
    if (pos >= text.size() || text[pos] != ':') fail("no ':' after the field name");
    ++pos;
    std::string length;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') length += text[pos++];
    if (length.empty()) fail("no length");
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (pos >= text.size() || !std::isalpha(static_cast<unsigned char>(text[pos]))) {
        fail("a type indicator that is no letter");
      }
      ++pos;
    }
    if (pos >= text.size() || text[pos] != '>') fail("no '>' closing the field's tag");
    ++pos;
    const std::size_t bytes = std::stoul(length);
    if (pos + bytes > text.size()) fail("data running past the end of the text");
    const std::string data(text.substr(pos, bytes));
    if (data.empty()) fail(name + " with no data");
    if (inHeader ? !isHeaderField(name) : !isRecordField(name)) {
      fail(name + (inHeader ? " is no header field" : " is no field this reader knows"));
    }
    if (current.contains(name)) fail(name + " twice");
    if (const std::string fault = valueFault(name, data, utf8Strings); !fault.empty()) {
      pos = start;
      fail(name + " \"" + data + "\" is " + fault);
    }
    current[name] = data;
    pos += bytes;
    skipBlanks();
  }
  if (inHeader) fail("a header without <EOH>");
  if (!current.empty()) fail("a record without <EOR>");
  return file;
}

}  // namespace quorvan::testing
