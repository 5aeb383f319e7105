// The ADIF export of a logbook file of any content, as --export-adif makes it: the file's bytes
// (the PC character set) in UTF-8, local times turned into UTC under a time zone the input's
// first byte picks. Whatever the file holds:
//   - the export always reads back under a strict ADIF reader (UTF-8 strings allowed), with the
//     header the program writes;
//   - the lines it names as skipped are exactly the damaged ones: every line that holds more
//     than blanks and is not a contact as Alt-A writes it (seven fields, a callsign, a frequency
//     in the panel's form, a mode of the radio or none, a date and time the clock has and ADIF
//     can carry, no control characters);
//   - every other line comes out as one record, in file order, that reads back with the same
//     fields (harness/adif_expectations.hpp). The strict reader takes each field's data by its
//     length in bytes, so a length counted in characters breaks the reading.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "harness/adif_expectations.hpp"
#include "harness/fuzz_check.hpp"
#include "logbook/adif_export.hpp"
#include "platform/screen_text.hpp"
#include "platform/utc_time.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;
using testing::AdifFields;
using testing::AdifFile;

namespace {

// POSIX time zones, so that no zone file is needed: with and without daylight saving, both
// sides of UTC, the far ends of the world and zones of quarter and half hours.
constexpr const char* kTimeZones[] = {
    "UTC0",
    "CET-1CEST,M3.5.0,M10.5.0/3",
    "EST5EDT,M3.2.0,M11.1.0",
    "<+14>-14",
    "<-11>11",
    "<+0545>-5:45",
    "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
    "NZST-12NZDT,M9.5.0,M4.1.0/3",
};

constexpr std::string_view kVersion = "1.2.3";
constexpr UtcDateTime kCreated{2025, 4, 1, 9, 8, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ::setenv("TZ", kTimeZones[data[0] % std::size(kTimeZones)], 1);
  const std::string text =
      utf8FromCp437Text(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const AdifExport out = exportAdif(text, AdifSetup{std::string(kVersion), kCreated, utcFromLocal});

  const auto reading = readExportStrictly(out.text);
  if (const auto* fault = std::get_if<std::string>(&reading)) {
    broken("the export always reads back under the strict ADIF reader",
           printable(fault->substr(0, 500)));
  }
  const AdifFile& file = std::get<AdifFile>(reading);
  check(file.hasHeader && file.header == AdifFields{{"ADIF_VER", "3.1.0"},
                                                    {"PROGRAMID", "QUORVAN"},
                                                    {"PROGRAMVERSION", std::string(kVersion)},
                                                    {"CREATED_TIMESTAMP", "20250401 090807"}},
        "the export has the program's header", [&] { return fieldsText(file.header); });

  const ExpectedExport expected = expectedExport(text, utcFromLocal);
  for (std::size_t i = 0; i < expected.records.size(); ++i) {
    const int line = expected.records[i].first;
    const AdifFields& record = expected.records[i].second;
    check(i < file.records.size(), "every contact comes out as a record",
          [&] { return "line " + std::to_string(line) + " is missing"; });
    check(file.records[i] == record,
          "a contact's record reads back with the fields it was logged with", [&] {
            return "line " + std::to_string(line) + " gave " + fieldsText(file.records[i]) +
                   "instead of " + fieldsText(record);
          });
  }
  check(file.records.size() == expected.records.size(),
        "nothing but the contacts comes out as records");
  check(out.skippedLines == expected.damagedLines,
        "the lines named as skipped are exactly the damaged ones", [&] {
          std::string named;
          for (const int n : out.skippedLines) named += std::to_string(n) + " ";
          std::string damaged;
          for (const int n : expected.damagedLines) damaged += std::to_string(n) + " ";
          return "named " + named + "instead of " + damaged;
        });
  return 0;
}
