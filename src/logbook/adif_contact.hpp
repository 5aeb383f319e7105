// One line of the logbook as the fields of its ADIF record, or the reason it is none: the checks
// that tell a contact from a damaged line, and the ADIF values of its date, time, frequency,
// band and mode. The same for both forms of the export; how the fields are written is the
// exporter's business.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date_time.hpp"
#include "logbook/logbook_lines.hpp"

namespace quorvan {

struct AdifField {
  std::string_view name;  // CALL, QSO_DATE, ...
  std::string value;      // as logged, in UTF-8; never empty
  // The logbook's name of the field it comes from ("the notes"), for messages; empty for one
  // the export computes (the date, the band).
  std::string_view loggedAs;
  // The ADX field that holds the whole text beside its ASCII form (COMMENT_INTL), or empty.
  std::string_view intlName;
};

using AdifUtcOf = std::function<std::optional<UtcDateTime>(const LocalDateTime&)>;

// The fields of the record in the order they are written, or what is wrong with the line.
std::variant<std::vector<AdifField>, std::string> adifContactOf(const LogbookLine& line,
                                                                const AdifUtcOf& utcOf);

// The frequency of the logbook's Frequency field in units of 10 Hz, as the panel shows it:
// "14.195.00", "7.050.00", ".500.00", or below 100 kHz the bare number of 10 Hz units. 0 for an
// empty field or a frequency of zero (no report yet); none for a field in no such form.
std::optional<long> loggedTenHertz(std::string_view frequencyField);

// The ADIF band a frequency in units of 10 Hz lies in (band edges included); none outside every
// band of the table.
std::optional<std::string_view> adifBand(long tenHertz);

// The ADIF FREQ of a frequency in units of 10 Hz: megahertz with five decimals, "7.05000".
std::string adifFrequency(long tenHertz);

// ADIF's Date (YYYYMMDD) and Time (HHMMSS).
std::string adifDate(const UtcDateTime& when);
std::string adifTime(const UtcDateTime& when);

}  // namespace quorvan
