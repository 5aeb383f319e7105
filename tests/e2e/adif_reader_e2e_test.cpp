// quorvan --export-adif read back by adif-parser-ts (tests/adif_reader), a real ADIF reader from
// the npm registry run by node, as a new user's logger would read the file: as UTF-8 text, each
// field's length counted in characters. The export is ASCII alone, so characters and bytes
// agree and every record must come back whole, none lost and none joined to a neighbour: a
// logbook written by hand is checked field by field, and the varied logbook
// (support/varied_logbook.hpp) must read the same through adif-parser-ts, through the tests'
// strict byte-counting reader and, as ADX, through libxml2. The tests skip, saying how to
// install it, only where node or the reader's package is missing (CI fails instead).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "adif_parser_ts.hpp"
#include "support/adif_reader.hpp"
#include "support/adx_reader.hpp"
#include "support/varied_logbook.hpp"
#include "support/whole_file.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;
using testing::AdifFields;
using testing::AdifFile;

class RealAdifReader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = adifParserTsMissing(); !missing.empty()) {
      if (adifParserTsRequired()) FAIL() << missing;
      GTEST_SKIP() << missing;
    }
    directory = fs::temp_directory_path() / ("quorvan-real-reader-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  void TearDown() override {
    if (!directory.empty()) fs::remove_all(directory);
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(directory / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    return testing_support::readWholeFile((directory / name).string());
  }
  // Exports logbook.lgb under the zone with the option into the file named; standard error is
  // returned.
  std::string exportInto(const std::string& zone, const char* option,
                         const std::string& output) const {
    const std::string command =
        "cd " + quoted(directory.string()) + " && env -u TERM TZ=" + quoted(zone) + " " +
        quoted(QUORVAN_BINARY) + " " + option + " logbook.lgb </dev/null >" + output + " 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return read("err.txt");
  }

  fs::path directory;
};

// The logbook's lines in the program's bytes (the PC character set) and the record each must
// give, in UTC; none where the line is damaged and left out.
struct LoggedLine {
  std::string text;
  std::optional<AdifFields> record;
};

const std::vector<LoggedLine>& handWrittenLogbook() {
  static const std::vector<LoggedLine> lines = {
      {"DL1ABC,  7.050.00,LSB,03-30-2025,12:00:00,59,Gr\x81\xe1"
       "e aus K\x94ln",
       AdifFields{{"CALL", "DL1ABC"},
                  {"QSO_DATE", "20250330"},
                  {"TIME_ON", "120000"},
                  {"FREQ", "7.05000"},
                  {"BAND", "40m"},
                  {"MODE", "SSB"},
                  {"SUBMODE", "LSB"},
                  {"RST_SENT", "59"},
                  {"COMMENT", "Grusse aus Koln"}}},
      {"K1ABC,  7.05", std::nullopt},
      {"S\x99REN, 14.350.00,CW,03-30-2025,12:00:01,5\xf1,the top of 20m",
       AdifFields{{"CALL", "SOREN"},
                  {"QSO_DATE", "20250330"},
                  {"TIME_ON", "120001"},
                  {"FREQ", "14.35000"},
                  {"BAND", "20m"},
                  {"MODE", "CW"},
                  {"RST_SENT", "5+/-"},
                  {"COMMENT", "the top of 20m"}}},
      {"G4XYZ,  1.800.00,CW,12-31-2025,23:59:59,599,\xae"
       "73\xaf & <cu> \xf8",
       AdifFields{{"CALL", "G4XYZ"},
                  {"QSO_DATE", "20251231"},
                  {"TIME_ON", "235959"},
                  {"FREQ", "1.80000"},
                  {"BAND", "160m"},
                  {"MODE", "CW"},
                  {"RST_SENT", "599"},
                  {"COMMENT", "<<73>> & <cu> ?"}}},
      {"W1AW, 29.700.01,FM,01-01-2026,00:00:00,5,above 10m", AdifFields{{"CALL", "W1AW"},
                                                                        {"QSO_DATE", "20260101"},
                                                                        {"TIME_ON", "000000"},
                                                                        {"FREQ", "29.70001"},
                                                                        {"MODE", "FM"},
                                                                        {"RST_SENT", "5"},
                                                                        {"COMMENT", "above 10m"}}},
      {"W1AW, 14.195.00,USB,02-29-2025,12:00:00,57,", std::nullopt},
      {"JA1ZZZ, 14.080.00,FSK,01-01-2026,00:00:00,599,", AdifFields{{"CALL", "JA1ZZZ"},
                                                                    {"QSO_DATE", "20260101"},
                                                                    {"TIME_ON", "000000"},
                                                                    {"FREQ", "14.08000"},
                                                                    {"BAND", "20m"},
                                                                    {"MODE", "RTTY"},
                                                                    {"RST_SENT", "599"}}},
      {"F5AAA,   .136.00,AM,01-01-2026,00:00:01,5 9,<EOR> in the notes <CALL:4>XXXX",
       AdifFields{{"CALL", "F5AAA"},
                  {"QSO_DATE", "20260101"},
                  {"TIME_ON", "000001"},
                  {"FREQ", "0.13600"},
                  {"BAND", "2190m"},
                  {"MODE", "AM"},
                  {"RST_SENT", "5 9"},
                  {"COMMENT", "<EOR> in the notes <CALL:4>XXXX"}}},
      {"VK2\x8e"
       "B,,,01-01-2026,00:00:02,,",
       AdifFields{{"CALL", "VK2AB"}, {"QSO_DATE", "20260101"}, {"TIME_ON", "000002"}}},
      {"N0CALL, 29.700.00,CW,03-30-2025,12:00:00,599,x" + std::string(700, '\x81'),
       AdifFields{{"CALL", "N0CALL"},
                  {"QSO_DATE", "20250330"},
                  {"TIME_ON", "120000"},
                  {"FREQ", "29.70000"},
                  {"BAND", "10m"},
                  {"MODE", "CW"},
                  {"RST_SENT", "599"},
                  {"COMMENT", "x" + std::string(700, 'u')}}},
      {"W1AW, 14.195.00,USB,03-30-2025,24:00:00,57,", std::nullopt},
      {"OH2BH,  3.500.00,USB,03-30-2025,23:59:59,57,the foot of 80m",
       AdifFields{{"CALL", "OH2BH"},
                  {"QSO_DATE", "20250330"},
                  {"TIME_ON", "235959"},
                  {"FREQ", "3.50000"},
                  {"BAND", "80m"},
                  {"MODE", "SSB"},
                  {"SUBMODE", "USB"},
                  {"RST_SENT", "57"},
                  {"COMMENT", "the foot of 80m"}}},
  };
  return lines;
}

// Each record in full: a field lost, misread or carried over from a neighbour shows here.
void expectSameRecords(const std::vector<AdifFields>& got, const std::vector<AdifFields>& expected,
                       const char* reader) {
  SCOPED_TRACE(reader);
  ASSERT_EQ(got.size(), expected.size()) << "records";
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "record " << i;
}

TEST_F(RealAdifReader, EveryRecordOfAHandWrittenLogbookComesBackWhole) {
  std::string logbook;
  std::vector<AdifFields> expected;
  for (const LoggedLine& line : handWrittenLogbook()) {
    logbook += (logbook.empty() ? "" : "\r\n") + line.text;
    if (line.record) expected.push_back(*line.record);
  }
  write("logbook.lgb", logbook);
  exportInto("UTC0", "--export-adif", "out.adi");
  const AdifFile file = readWithAdifParserTs(directory / "out.adi");
  EXPECT_EQ(file.headerText, "QUORVAN logbook export, ADIF 3.1.0");
  EXPECT_EQ(file.header.at("ADIF_VER"), "3.1.0");
  EXPECT_EQ(file.header.at("PROGRAMID"), "QUORVAN");
  EXPECT_EQ(file.header.at("PROGRAMVERSION"), QUORVAN_VERSION);
  expectSameRecords(file.records, expected, "adif-parser-ts");
}

// Lines of a logbook that hold something other than blanks.
std::size_t linesOfContacts(const std::string& logbook) {
  std::size_t count = 0;
  bool filled = false;
  for (const char c : logbook) {
    if (c == '\r' || c == '\n') {
      count += filled ? 1 : 0;
      filled = false;
    } else if (c != ' ') {
      filled = true;
    }
  }
  return count + (filled ? 1 : 0);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The ADX records without the fields that only ADX carries (the _INTL ones, whose ASCII twins
// ADI holds).
std::vector<AdifFields> withoutIntlFields(std::vector<AdifFields> records) {
  for (AdifFields& record : records) {
    std::erase_if(record, [](const auto& field) { return field.first.ends_with("_INTL"); });
  }
  return records;
}

TEST_F(RealAdifReader, TheVariedLogbookReadsAlikeThroughEveryReader) {
  const std::string logbook = testing::variedLogbook();
  write("logbook.lgb", logbook);
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45"}) {
    SCOPED_TRACE(zone);
    const std::string told = exportInto(zone, "--export-adif", "out.adi");
    exportInto(zone, "--export-adx", "out.adx");
    const AdifFile real = readWithAdifParserTs(directory / "out.adi");
    EXPECT_EQ(real.records.size(), linesOfContacts(logbook) - occurrences(told, ": not exported: "))
        << "every line not told as damaged is a record";
    for (const AdifFields& record : real.records) {
      EXPECT_TRUE(testing::adif_rules::recordFault(record).empty())
          << testing::adif_rules::recordFault(record);
    }
    const AdifFile strict = testing::readAdifStrictly(read("out.adi"));
    const AdifFile adx = testing::readAdxStrictly(read("out.adx"));
    expectSameRecords(real.records, strict.records, "adif-parser-ts beside the byte reader");
    expectSameRecords(real.records, withoutIntlFields(adx.records),
                      "adif-parser-ts beside the ADX export read by libxml2");
    EXPECT_EQ(real.header, strict.header);
  }
}

// What makes an ASCII export matter: adif-parser-ts counts a field's length in characters, so
// text beyond ASCII whose length is counted in bytes (as ADIF counts it) loses the field's end
// and the record's <EOR>, and the record's fields join the next record's. The check above
// would see it.
TEST_F(RealAdifReader, ItCountsCharactersSoALengthInBytesJoinsTwoRecords) {
  write("joined.adi",
        "<CALL:4>W1AW <QSO_DATE:8>20250330 <TIME_ON:6>120000 <COMMENT:7>Gr\u00fc\u00df"
        "e <EOR>\n"
        "<CALL:4>K1AB <EOR>\n");
  const AdifFile real = readWithAdifParserTs(directory / "joined.adi");
  ASSERT_EQ(real.records.size(), 1u) << "the first record lost";
  EXPECT_EQ(real.records[0], (AdifFields{{"CALL", "K1AB"},
                                         {"QSO_DATE", "20250330"},
                                         {"TIME_ON", "120000"},
                                         {"COMMENT",
                                          "Gr\u00fc\u00df"
                                          "e <"}}));
}

}  // namespace
}  // namespace quorvan::e2e
