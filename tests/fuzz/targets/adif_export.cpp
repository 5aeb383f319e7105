// The ADIF export of a logbook file of any content, in both forms, as --export-adif and
// --export-adx make them: the file's bytes (the PC character set) in UTF-8, local times turned
// into UTC under a time zone the input's first byte picks (by the converter the program uses,
// while the expected records take each time alone), and the text handed to the exporter in
// pieces whose size the second byte picks. Whatever the file holds:
//   - the ADI export always reads back under the strict ADI reader with ASCII strings alone, and
//     the ADX export under libxml2 and the strict ADX reader, each with the program's header;
//   - the lines told as damaged are exactly the damaged ones: every line that holds more than
//     blanks and is not a contact as Alt-A writes it (seven fields, a callsign, a frequency in
//     the panel's form, a mode of the radio or none, a date and time the clock has and ADIF can
//     carry, no control characters, no longer than the reader keeps);
//   - every other line comes out as one record, in file order, in both forms, with the fields it
//     was logged with (harness/adif_expectations.hpp): those in ASCII as they are, those beyond
//     it in an ASCII form; the ADX form has the notes whole in COMMENT_INTL and the same ASCII
//     form in COMMENT as the ADI form; the lines told as written in ASCII are exactly those
//     whose text the form holds only so (CALL, RST_SENT and, in ADI, COMMENT beyond ASCII);
//     those told as written with < or > are exactly those whose CALL, RST_SENT or COMMENT holds
//     one in the ADI form, and none in ADX;
//   - the export is the same whatever pieces the logbook's text comes in.
// The strict ADI reader takes each field's data by its length in bytes, so a length counted in
// characters breaks the reading.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "clock/utc_time.hpp"
#include "harness/adif_expectations.hpp"
#include "harness/fuzz_check.hpp"
#include "logbook/adif_export.hpp"
#include "terminal/screen_text.hpp"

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

// The fields whose text is the logbook's own, and whether ADX keeps it whole beside them.
struct LoggedText {
  const char* name;
  bool wholeInAdx;
};
constexpr LoggedText kLoggedTexts[] = {{"CALL", false}, {"RST_SENT", false}, {"COMMENT", true}};

struct Made {
  AdifExport whole;
  AdifFile file;
};

// The exports convert their times as --export-adif does, all of them by one converter, which
// the first export has filled when the next ones convert; the expectations take each time alone.
AdifSetup setup(LocalTimeConverter& clock) {
  return AdifSetup{std::string(kVersion), kCreated,
                   [&clock](const LocalDateTime& local) { return clock.utcOf(local); }};
}

Made exportAndRead(const std::string& text, AdifForm form, std::size_t pieceSize,
                   LocalTimeConverter& clock) {
  Made made{exportAdif(text, setup(clock), form), {}};
  // The same text in pieces gives the same export and the same notices.
  AdifExport inPieces;
  AdifWriter writer(
      form, setup(clock), [&](std::string_view piece) { inPieces.text += piece; },
      [&](const AdifNotice& notice) { inPieces.notices.push_back(notice); });
  for (std::size_t at = 0; at < text.size(); at += pieceSize) {
    writer.add(std::string_view(text).substr(at, pieceSize));
  }
  writer.finish();
  check(inPieces.text == made.whole.text && inPieces.notices == made.whole.notices,
        "the export is the same whatever pieces the logbook comes in",
        [&] { return "pieces of " + std::to_string(pieceSize); });

  const auto reading = form == AdifForm::Adi ? readAdiStrictly(made.whole.text)
                                             : readAdxExportStrictly(made.whole.text);
  if (const auto* fault = std::get_if<std::string>(&reading)) {
    broken(form == AdifForm::Adi ? "the ADI export reads back under the strict ADI reader"
                                 : "the ADX export reads back under libxml2 and the ADX reader",
           printable(fault->substr(0, 500)));
  }
  made.file = std::get<AdifFile>(reading);
  check(made.file.hasHeader &&
            made.file.header == AdifFields{{"ADIF_VER", "3.1.0"},
                                           {"PROGRAMID", "QUORVAN"},
                                           {"PROGRAMVERSION", std::string(kVersion)},
                                           {"CREATED_TIMESTAMP", "20250401 090807"}},
        "the export has the program's header", [&] { return fieldsText(made.file.header); });
  return made;
}

// The record as the form must give it: the computed fields as expected, the logbook's own text
// as logged where it is ASCII and in some ASCII form where it is not.
void checkRecord(const AdifFields& got, const AdifFields& logged, int line, AdifForm form) {
  AdifFields expected = logged;
  for (const LoggedText& text : kLoggedTexts) {
    const auto it = logged.find(text.name);
    if (it == logged.end()) continue;
    const bool ascii = isAscii(it->second);
    const auto gotText = got.find(text.name);
    if (!ascii) {
      check(gotText != got.end() && !gotText->second.empty(),
            "a field beyond ASCII has an ASCII form", [&] { return std::to_string(line); });
      expected[text.name] = gotText->second;
    }
    if (form == AdifForm::Adx && text.wholeInAdx)
      expected[text.name + std::string("_INTL")] = it->second;
  }
  check(got == expected, "a contact's record reads back with the fields it was logged with", [&] {
    return "line " + std::to_string(line) + " gave " + fieldsText(got) + "instead of " +
           fieldsText(expected);
  });
}

void checkForm(const Made& made, const ExpectedExport& expected, AdifForm form) {
  const AdifFile& file = made.file;
  std::vector<int> asciiLines;
  std::vector<int> tagSignLines;
  for (std::size_t i = 0; i < expected.records.size(); ++i) {
    const int line = expected.records[i].first;
    const AdifFields& logged = expected.records[i].second;
    check(i < file.records.size(), "every contact comes out as a record",
          [&] { return "line " + std::to_string(line) + " is missing"; });
    checkRecord(file.records[i], logged, line, form);
    // In ADI a < or > of a logged text as written (its ASCII form) is told; ADX escapes them.
    for (const LoggedText& text : kLoggedTexts) {
      const auto it = file.records[i].find(text.name);
      if (form == AdifForm::Adi && it != file.records[i].end() &&
          it->second.find_first_of("<>") != std::string::npos) {
        tagSignLines.push_back(line);
        break;
      }
    }
    for (const LoggedText& text : kLoggedTexts) {
      const auto it = logged.find(text.name);
      if (it != logged.end() && !isAscii(it->second) &&
          (form == AdifForm::Adi || !text.wholeInAdx)) {
        asciiLines.push_back(line);
        break;
      }
    }
  }
  check(file.records.size() == expected.records.size(),
        "nothing but the contacts comes out as records");
  std::vector<int> damagedTold;
  std::vector<int> asciiTold;
  std::vector<int> tagSignsTold;
  for (const AdifNotice& notice : made.whole.notices) {
    check(!notice.what.empty(), "a notice says what it is about");
    switch (notice.kind) {
      case AdifNotice::Kind::Damaged:
        damagedTold.push_back(notice.line);
        break;
      case AdifNotice::Kind::InAscii:
        asciiTold.push_back(notice.line);
        break;
      case AdifNotice::Kind::TagSigns:
        tagSignsTold.push_back(notice.line);
        break;
    }
  }
  const auto numbers = [](const std::vector<int>& lines) {
    std::string text;
    for (const int n : lines) text += std::to_string(n) + " ";
    return text;
  };
  check(damagedTold == expected.damagedLines,
        "the lines told as damaged are exactly the damaged ones", [&] {
          return "told " + numbers(damagedTold) + "instead of " + numbers(expected.damagedLines);
        });
  check(asciiTold == asciiLines,
        "the lines told as written in ASCII are those whose text the form keeps only so",
        [&] { return "told " + numbers(asciiTold) + "instead of " + numbers(asciiLines); });
  check(tagSignsTold == tagSignLines,
        "the lines told as written with < or > are those whose ADI text holds one",
        [&] { return "told " + numbers(tagSignsTold) + "instead of " + numbers(tagSignLines); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  ::setenv("TZ", kTimeZones[data[0] % std::size(kTimeZones)], 1);
  const std::size_t pieceSize = 1 + data[1] % 64;
  const std::string text =
      utf8FromCp437Text(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  const ExpectedExport expected = expectedExport(text, utcFromLocal);

  LocalTimeConverter clock;  // under the zone just set
  const Made adi = exportAndRead(text, AdifForm::Adi, pieceSize, clock);
  checkForm(adi, expected, AdifForm::Adi);
  const Made adx = exportAndRead(text, AdifForm::Adx, pieceSize, clock);
  checkForm(adx, expected, AdifForm::Adx);
  for (std::size_t i = 0; i < adi.file.records.size(); ++i) {
    const AdifFields& a = adi.file.records[i];
    AdifFields x = adx.file.records[i];
    x.erase("COMMENT_INTL");
    check(a == x, "both forms give a contact the same ASCII fields",
          [&] { return fieldsText(a) + "and " + fieldsText(x); });
  }
  return 0;
}
