// The logbook as ADIF text.
#include "logbook/adif_export.hpp"

#include <algorithm>
#include <array>

#include "base/control_characters.hpp"
#include "logbook/logbook_lines.hpp"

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

bool isDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long numberOf(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::string zeroFilled(long value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// <NAME:length>data, the length in bytes; nothing for empty data.
void addField(std::string& out, std::string_view name, std::string_view data) {
  if (data.empty()) return;
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(data.size());
  out += '>';
  out += data;
  out += ' ';
}

std::string adifDate(const UtcDateTime& when) {
  return zeroFilled(when.year, 4) + zeroFilled(when.month, 2) + zeroFilled(when.day, 2);
}

std::string adifTime(const UtcDateTime& when) {
  return zeroFilled(when.hour, 2) + zeroFilled(when.minute, 2) + zeroFilled(when.second, 2);
}

std::string headerText(const AdifSetup& setup) {
  std::string out = "ADIF export of a QUORVAN logbook\n";
  const auto line = [&out](std::string_view name, std::string_view data) {
    addField(out, name, data);
    out.back() = '\n';
  };
  line("ADIF_VER", kAdifVersion);
  line("PROGRAMID", kAdifProgramId);
  line("PROGRAMVERSION", setup.programVersion);
  line("CREATED_TIMESTAMP", adifDate(setup.created) + " " + adifTime(setup.created));
  return out + "<EOH>\n\n";
}

const AdifMode* adifModeOf(std::string_view logged) {
  const auto it = std::find_if(kModes.begin(), kModes.end(),
                               [&](const AdifMode& m) { return m.logged == logged; });
  return it == kModes.end() ? nullptr : &*it;
}

// ADIF's Date runs from 1930 and has four digits of year.
constexpr int kFirstAdifYear = 1930;
constexpr int kLastAdifYear = 9999;

// A control character (a hand edit: Alt-A takes none) is not allowed in an ADIF string.
bool holdsControlCharacters(const LogEntry& e) {
  for (const std::string* text :
       {&e.callsign, &e.frequency, &e.mode, &e.date, &e.time, &e.report, &e.notes}) {
    if (holdsControlCharacter(*text)) return true;
  }
  return false;
}

// The record of one line, or none for a damaged line.
std::optional<std::string> recordOf(const LogbookLine& line, const AdifSetup& setup) {
  const LogEntry& e = line.entry;
  if (line.fields != kLogbookFields || e.callsign.empty()) return std::nullopt;
  if (holdsControlCharacters(e)) return std::nullopt;
  const std::optional<long> tenHertz = loggedTenHertz(e.frequency);
  if (!tenHertz) return std::nullopt;
  const AdifMode* mode = adifModeOf(e.mode);
  if (mode == nullptr && !e.mode.empty()) return std::nullopt;
  const std::optional<LocalDateTime> local = dateTimeFromTexts(e.date, e.time);
  if (!local) return std::nullopt;
  const std::optional<UtcDateTime> utc = setup.utcOf(*local);
  if (!utc || utc->year < kFirstAdifYear || utc->year > kLastAdifYear) return std::nullopt;

  std::string out;
  addField(out, "CALL", e.callsign);
  addField(out, "QSO_DATE", adifDate(*utc));
  addField(out, "TIME_ON", adifTime(*utc));
  if (*tenHertz > 0) {
    addField(out, "FREQ", adifFrequency(*tenHertz));
    if (const auto band = adifBand(*tenHertz)) addField(out, "BAND", *band);
  }
  if (mode != nullptr) {
    addField(out, "MODE", mode->mode);
    addField(out, "SUBMODE", mode->submode);
  }
  addField(out, "RST_SENT", e.report);
  addField(out, "COMMENT", e.notes);
  return out + "<EOR>\n";
}

}  // namespace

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
  if ((!megahertz.empty() && !isDigits(megahertz)) || !isDigits(kilohertz) || !isDigits(tens)) {
    return std::nullopt;
  }
  return numberOf(megahertz) * 100'000 + numberOf(kilohertz) * 100 + numberOf(tens);
}

std::optional<std::string_view> adifBand(long tenHertz) {
  for (const Band& band : kBands) {
    if (tenHertz >= band.lowest && tenHertz <= band.highest) return band.name;
  }
  return std::nullopt;
}

std::string adifFrequency(long tenHertz) {
  return std::to_string(tenHertz / 100'000) + "." + zeroFilled(tenHertz % 100'000, 5);
}

AdifExport exportAdif(std::string_view logbookText, const AdifSetup& setup) {
  AdifExport out;
  out.text = headerText(setup);
  for (const LogbookLine& line : readLogbookLines(logbookText)) {
    if (auto record = recordOf(line, setup)) {
      out.text += *record;
    } else {
      out.skippedLines.push_back(line.number);
    }
  }
  return out;
}

}  // namespace quorvan
