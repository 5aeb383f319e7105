// What the ADIF export of a logbook text must give, worked out from the logbook's own rules
// and apart from the program's exporter: which lines are damaged, and the record each contact
// gives; and the strict reading of an export. Kept out of the fuzzers' coverage, like the rest
// of the harness, so that they steer by the program's code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/date_time.hpp"
#include "support/adif_reader.hpp"

namespace quorvan::fuzz {

using UtcOf = std::function<std::optional<UtcDateTime>(const LocalDateTime&)>;

struct ExpectedExport {
  // The lines that hold more than blanks and are not a contact as Alt-A writes it (seven
  // fields, a callsign, a frequency in the panel's form, a mode of the radio or none, a date and
  // time the clock has and ADIF can carry, no control characters, no longer than the longest
  // line the reader keeps), numbered from 1.
  std::vector<int> damagedLines;
  // Each contact's line number and the record it gives, in file order: CALL, QSO_DATE and
  // TIME_ON in UTC, FREQ in megahertz with the BAND that holds it, MODE and SUBMODE, RST_SENT
  // and COMMENT as logged (in UTF-8, before any ASCII form), the empty ones left out.
  std::vector<std::pair<int, testing::AdifFields>> records;
};

// Whether the text is printable ASCII alone.
bool isAscii(std::string_view text);

// Lines end at CR LF, at LF and at a CR on its own; fields are cut at the commas and taken
// without their leading blanks.
ExpectedExport expectedExport(std::string_view logbookText, const UtcOf& utcOf);

// The text read by the strict ADI reader (ASCII strings alone), or by libxml2 and the strict ADX
// reader; or what is wrong with it.
std::variant<testing::AdifFile, std::string> readAdiStrictly(std::string_view text);
std::variant<testing::AdifFile, std::string> readAdxExportStrictly(std::string_view text);

// "NAME=data " for each field, for messages.
std::string fieldsText(const testing::AdifFields& fields);

}  // namespace quorvan::fuzz
