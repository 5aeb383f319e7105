// The logbook as ADIF 3.1 text, for loggers and QSL services: a header, then one record per
// contact. Pure text work: the logbook's text comes in, and so does the conversion of the
// machine's local date and time (which the logbook holds) to UTC; the ADIF text goes out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"

namespace quorvan {

inline constexpr std::string_view kAdifVersion = "3.1.0";
inline constexpr std::string_view kAdifProgramId = "QUORVAN";

struct AdifSetup {
  std::string programVersion;
  UtcDateTime created;  // when the export is made
  // The UTC instant of a local date and time; none when the machine's clock has no such time.
  std::function<std::optional<UtcDateTime>(const LocalDateTime&)> utcOf;
};

struct AdifExport {
  std::string text;
  std::vector<int> skippedLines;  // the numbers (from 1) of the damaged lines left out
};

// Every contact of the logbook text becomes a record: CALL, QSO_DATE and TIME_ON in UTC, FREQ in
// MHz, BAND, MODE (USB and LSB as SSB with their SUBMODE, FSK as RTTY), RST_SENT from the report
// and COMMENT from the notes. A field the contact leaves empty is left out (an entry made before
// the radio first reported has no frequency and no mode). A line that is not a contact as Alt-A
// writes it (seven fields, a callsign, a readable frequency, a known mode, a date and time the
// clock has and ADIF can carry: from 1930 to 9999 in UTC, no control characters) is left out and
// named. Field lengths count bytes.
AdifExport exportAdif(std::string_view logbookText, const AdifSetup& setup);

// The frequency of the logbook's Frequency field in units of 10 Hz, as the panel shows it:
// "14.195.00", "7.050.00", ".500.00", or below 100 kHz the bare number of 10 Hz units. 0 for an
// empty field or a frequency of zero (no report yet); none for a field in no such form.
std::optional<long> loggedTenHertz(std::string_view frequencyField);

// The ADIF band a frequency in units of 10 Hz lies in (band edges included); none outside every
// band of the table.
std::optional<std::string_view> adifBand(long tenHertz);

// The ADIF FREQ of a frequency in units of 10 Hz: megahertz with five decimals, "7.05000".
std::string adifFrequency(long tenHertz);

}  // namespace quorvan
