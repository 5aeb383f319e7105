// The logbook as ADIF: the exact text of a small export in both forms, the same text read back
// by the strict readers written from the ADIF 3.1.0 rules (libxml2 parsing the ADX form), the
// band table's edges, the ASCII forms of the ADI text, the damaged lines left out with their
// reasons, and the export made piece by piece. The local-to-UTC conversion is given as a table
// here, so nothing depends on the machine's time zone (the real conversion is tested under TZ in
// tests/platform).
#include "logbook/adif_export.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "logbook/adif_text.hpp"
#include "support/adif_reader.hpp"
#include "support/adx_reader.hpp"

namespace quorvan {
void PrintTo(const AdifNotice& notice, std::ostream* out) {
  *out << (notice.kind == AdifNotice::Kind::Damaged   ? "damaged"
           : notice.kind == AdifNotice::Kind::InAscii ? "in ASCII"
                                                      : "with < or >")
       << " line " << notice.line << ": " << notice.what;
}
}  // namespace quorvan

namespace quorvan::testing {
namespace {

using Lines = std::vector<std::string>;

std::string logbookOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Fills the fields in order and checks nothing, which lets a test build moments that ADIF refuses,
// such as one in the year 10000.
UtcDateTime utc(int y, int mo, int d, int h, int mi, int s) {
  return {y, mo, d, h, mi, s};
}

// Berlin around the night the clocks went forward (30 March 2025, 02:00 CET to 03:00 CEST):
// one hour behind before, two after. A local time not in the table is one the clock lacks.
std::optional<UtcDateTime> berlinSpring2025(const LocalDateTime& when) {
  using Key = std::tuple<int, int, int, int, int, int>;
  // Built once, on the first call. The tuple brings its own ordering, so LocalDateTime needs none
  // to serve as a map key. The rows for 01:59:59 and 03:00:00 are neighbouring seconds in UTC,
  // 00:59:59 and 01:00:00, which is the jump the first test checks.
  static const std::map<Key, UtcDateTime> table = {
      {{2025, 3, 30, 0, 30, 0}, utc(2025, 3, 29, 23, 30, 0)},
      {{2025, 3, 30, 1, 59, 59}, utc(2025, 3, 30, 0, 59, 59)},
      {{2025, 3, 30, 3, 0, 0}, utc(2025, 3, 30, 1, 0, 0)},
      {{2025, 3, 30, 3, 30, 5}, utc(2025, 3, 30, 1, 30, 5)},
      {{2025, 3, 30, 12, 0, 0}, utc(2025, 3, 30, 10, 0, 0)},
      {{2024, 2, 29, 23, 0, 0}, utc(2024, 2, 29, 22, 0, 0)},
  };
  // The match is exact to the second, with no rule behind it. A test that uses setup() with a new
  // local time needs a row here first, or its line is left out as one the clock cannot place.
  const auto it =
      table.find({when.year, when.month, when.day, when.hour, when.minute, when.second});
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// The creation time has one-digit month, day, hour, minute and second, so the header shows whether
// each is padded: 2025-4-1 9:8:7 has to come out as 20250401 090807.
AdifSetup setup() {
  return AdifSetup{"0.1.0", utc(2025, 4, 1, 9, 8, 7), berlinSpring2025};
}

const std::string kHeader =
    "QUORVAN logbook export, ADIF 3.1.0\n"
    "<ADIF_VER:5>3.1.0\n"
    "<PROGRAMID:7>QUORVAN\n"
    "<PROGRAMVERSION:5>0.1.0\n"
    "<CREATED_TIMESTAMP:15>20250401 090807\n"
    "<EOH>\n\n";

// Covers the six modes of the radio: LSB and USB become SSB with a submode, FSK becomes RTTY, and
// CW, FM and AM keep their names without a submode. The first contact also changes its day, as
// 00:30 on the 30th in Berlin is 23:30 on the 29th in UTC.
TEST(AdifExport, EveryModeOnBothSidesOfTheClockChangeInExactText) {
  const std::string logbook = logbookOf({
      "DL1ABC,  7.050.00,LSB,03-30-2025,00:30:00,59,before midnight UTC",
      "W1AW, 14.195.00,USB,03-30-2025,01:59:59,57,",
      "G4XYZ, 14.050.00,CW,03-30-2025,03:00:00,599,QRP  ",
      "K1ABC, 29.600.00,FM,03-30-2025,03:30:05,5,",
      "F5AAA,  3.885.00,AM,03-30-2025,12:00:00,5 9,AM net",
      "JA1ZZZ, 14.080.00,FSK,02-29-2024,23:00:00,599,leap day",
  });
  const AdifExport out = exportAdif(logbook, setup());
  // Blanks count where they belong to the value. The notes "QRP  " have length 5 with both
  // trailing blanks, and a third blank then separates them from the end of the record. The padding
  // in front of a logged frequency is dropped, and empty notes give no COMMENT field at all.
  EXPECT_EQ(out.text, kHeader +
                          "<CALL:6>DL1ABC <QSO_DATE:8>20250329 <TIME_ON:6>233000 <FREQ:7>7.05000 "
                          "<BAND:3>40m <MODE:3>SSB <SUBMODE:3>LSB <RST_SENT:2>59 "
                          "<COMMENT:19>before midnight UTC <EOR>\n"
                          "<CALL:4>W1AW <QSO_DATE:8>20250330 <TIME_ON:6>005959 <FREQ:8>14.19500 "
                          "<BAND:3>20m <MODE:3>SSB <SUBMODE:3>USB <RST_SENT:2>57 <EOR>\n"
                          "<CALL:5>G4XYZ <QSO_DATE:8>20250330 <TIME_ON:6>010000 <FREQ:8>14.05000 "
                          "<BAND:3>20m <MODE:2>CW <RST_SENT:3>599 <COMMENT:5>QRP   <EOR>\n"
                          "<CALL:5>K1ABC <QSO_DATE:8>20250330 <TIME_ON:6>013005 <FREQ:8>29.60000 "
                          "<BAND:3>10m <MODE:2>FM <RST_SENT:1>5 <EOR>\n"
                          "<CALL:5>F5AAA <QSO_DATE:8>20250330 <TIME_ON:6>100000 <FREQ:7>3.88500 "
                          "<BAND:3>80m <MODE:2>AM <RST_SENT:3>5 9 <COMMENT:6>AM net <EOR>\n"
                          "<CALL:6>JA1ZZZ <QSO_DATE:8>20240229 <TIME_ON:6>220000 <FREQ:8>14.08000 "
                          "<BAND:3>20m <MODE:4>RTTY <RST_SENT:3>599 <COMMENT:8>leap day <EOR>\n");
  EXPECT_TRUE(out.skippedLines.empty());
}

TEST(AdifExport, TheStrictReaderReadsBackEveryFieldAsLogged) {
  const std::string logbook = logbookOf({
      "DL1ABC,  7.050.00,LSB,03-30-2025,00:30:00,59,before midnight UTC",
      "G4XYZ, 14.050.00,CW,03-30-2025,03:00:00,599,",
      "JA1ZZZ, 14.080.00,FSK,02-29-2024,23:00:00,599,leap day",
  });
  const AdifFile file = readAdifStrictly(exportAdif(logbook, setup()).text);
  EXPECT_TRUE(file.hasHeader);
  EXPECT_EQ(file.header, (AdifFields{{"ADIF_VER", "3.1.0"},
                                     {"PROGRAMID", "QUORVAN"},
                                     {"PROGRAMVERSION", "0.1.0"},
                                     {"CREATED_TIMESTAMP", "20250401 090807"}}));
  // An assertion that ends the test, because the records are indexed below and a short list would
  // be read past its end.
  ASSERT_EQ(file.records.size(), 3u);
  // Comparing the whole set of fields also catches a field too many, which looking up single names
  // would miss.
  EXPECT_EQ(file.records[0], (AdifFields{{"CALL", "DL1ABC"},
                                         {"QSO_DATE", "20250329"},
                                         {"TIME_ON", "233000"},
                                         {"FREQ", "7.05000"},
                                         {"BAND", "40m"},
                                         {"MODE", "SSB"},
                                         {"SUBMODE", "LSB"},
                                         {"RST_SENT", "59"},
                                         {"COMMENT", "before midnight UTC"}}));
  EXPECT_EQ(file.records[1], (AdifFields{{"CALL", "G4XYZ"},
                                         {"QSO_DATE", "20250330"},
                                         {"TIME_ON", "010000"},
                                         {"FREQ", "14.05000"},
                                         {"BAND", "20m"},
                                         {"MODE", "CW"},
                                         {"RST_SENT", "599"}}));
  EXPECT_EQ(file.records[2].at("MODE"), "RTTY");
  EXPECT_FALSE(file.records[2].contains("SUBMODE"));
}

// Both edges of a band belong to it: 1.80000 and 2.00000 are 160m, while 1.79999 and 2.00001, one
// step of 10 Hz away, have no band. Outside the bands the contact keeps its FREQ and loses only
// BAND.
TEST(AdifExport, AFrequencyGetsTheBandWhoseEdgesHoldItAndNoneOutsideEveryBand) {
  struct Case {
    const char* logged;  // the Frequency field as the logbook holds it
    const char* freq;    // "" for no FREQ field
    const char* band;    // "" for no BAND field
  };
  // The last logged digit stands for 10 Hz, which is why FREQ has five decimals. A field without
  // points is read in those steps: 5000 of them are 50 kHz, or 0.05000 MHz. An empty megahertz
  // part counts as zero, so .502.00 is 0.50200. Zero and an empty field give neither FREQ nor
  // BAND, yet the line is still a record.
  const Case cases[] = {
      {"1.800.00", "1.80000", "160m"},
      {"1.799.99", "1.79999", ""},
      {"2.000.00", "2.00000", "160m"},
      {"2.000.01", "2.00001", ""},
      {"7.000.00", "7.00000", "40m"},
      {"7.300.00", "7.30000", "40m"},
      {"7.300.01", "7.30001", ""},
      {"10.150.00", "10.15000", "30m"},
      {"10.150.10", "10.15010", ""},
      {"14.350.00", "14.35000", "20m"},
      {"14.350.10", "14.35010", ""},
      {"18.068.00", "18.06800", "17m"},
      {"21.450.00", "21.45000", "15m"},
      {"24.890.00", "24.89000", "12m"},
      {"28.000.00", "28.00000", "10m"},
      {"29.700.00", "29.70000", "10m"},
      {"29.700.01", "29.70001", ""},
      {"5.060.00", "5.06000", "60m"},
      {"50.100.00", "50.10000", "6m"},
      {".502.00", "0.50200", "560m"},
      {".500.00", "0.50000", ""},
      {".136.00", "0.13600", "2190m"},
      {"5000", "0.05000", ""},
      {"0", "", ""},
      {"", "", ""},
      {"9.999.99", "9.99999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // The date and time have to be a row of berlinSpring2025, or the line would be skipped for its
    // time whatever its frequency.
    const std::string line = std::string("K1ABC,") + c.logged + ",CW,03-30-2025,12:00:00,599,";
    const AdifExport out = exportAdif(line + "\r\n", setup());
    ASSERT_TRUE(out.skippedLines.empty());
    const AdifFile file = readAdifStrictly(out.text);
    ASSERT_EQ(file.records.size(), 1u);
    const AdifFields& r = file.records[0];
    // A field that is absent is compared as an empty text, so one check serves the cases with a
    // value and those without.
    EXPECT_EQ(r.contains("FREQ") ? r.at("FREQ") : "", c.freq);
    EXPECT_EQ(r.contains("BAND") ? r.at("BAND") : "", c.band);
  }
}

// Empty is not the same as unreadable here: an empty frequency and mode only drop FREQ, BAND, MODE
// and SUBMODE, while a mode or frequency that is filled in but not understood costs the whole
// line.
TEST(AdifExport, AContactLoggedBeforeTheRadioReportedHasNoFrequencyOrMode) {
  const AdifExport out = exportAdif("N0CALL,,,03-30-2025,12:00:00,5,first\r\n", setup());
  EXPECT_EQ(out.text, kHeader +
                          "<CALL:6>N0CALL <QSO_DATE:8>20250330 <TIME_ON:6>100000 "
                          "<RST_SENT:1>5 <COMMENT:5>first <EOR>\n");
  EXPECT_TRUE(out.skippedLines.empty());
}

TEST(AdifExport, DamagedLinesAreLeftOutAndNamedAndTheOthersExportAsWritten) {
  const Lines lines = {
      "DL1ABC,  7.050.00,LSB,03-30-2025,12:00:00,59,one",         // 1
      "K1ABC,  7.05",                                             // 2: cut short
      "",                                                         // 3: blank, not counted
      "W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,a,b",           // 4: a field too many
      ", 14.195.00,USB,03-30-2025,12:00:00,57,no call",           // 5
      "W1AW, 14.19.500,USB,03-30-2025,12:00:00,57,",              // 6: no panel frequency
      "W1AW, 14.195.0x,USB,03-30-2025,12:00:00,57,",              // 7
      "W1AW, 14.195.00,SSB,03-30-2025,12:00:00,57,",              // 8: no mode of the radio
      "W1AW, 14.195.00,USB,13-30-2025,12:00:00,57,",              // 9: month 13
      "W1AW, 14.195.00,USB,02-29-2025,12:00:00,57,",              // 10: no such day
      "W1AW, 14.195.00,USB,03-30-2025,24:00:00,57,",              // 11
      "W1AW, 14.195.00,USB,3-30-2025,12:00:00,57,",               // 12: not MM-DD-YYYY
      "W1AW, 14.195.00,USB,03-30-2025,02:30:00,57,skipped hour",  // 13: the clock lacks it
      "G4XYZ, 14.050.00,CW,03-30-2025,03:00:00,599,last",         // 14
  };
  const AdifExport out = exportAdif(logbookOf(lines), setup());
  EXPECT_EQ(out.skippedLines, (std::vector<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  const AdifFile file = readAdifStrictly(out.text);
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].at("COMMENT"), "one");
  EXPECT_EQ(file.records[1].at("CALL"), "G4XYZ");
  EXPECT_EQ(file.records[1].at("COMMENT"), "last");
}

// A control character is no ADIF string, and ADIF's dates run from 1930 to 9999: such a line
// cannot be a record, however the rest of it reads.
TEST(AdifExport, ALineThatADIFCannotCarryIsNamedAsDamaged) {
  // The second line is split into two literals because a hex escape takes in each hex digit that
  // follows: written together, \x7F99 would be one escape instead of the DEL character and "99".
  // The fourth line has a local year that ADIF allows and leaves the range only once converted, so
  // the year has to be judged in UTC.
  const Lines lines = {
      "DL1ABC,  7.050.00,CW,03-30-2025,12:00:00,599,a\ttab",  // 1: typed in an editor
      "DL1ABC,  7.050.00,CW,03-30-2025,12:00:00,5\x7F"
      "99,",                                                               // 2
      "DL1ABC,  7.050.00,CW,01-01-1929,12:00:00,599,before ADIF's days",   // 3
      "DL1ABC,  7.050.00,CW,12-31-9999,23:00:00,599,into the year 10000",  // 4: in UTC
      "G4XYZ, 14.050.00,CW,03-30-2025,12:00:00,599,fine",                  // 5
  };
  // Five hours behind UTC, as in New York in winter.
  const auto newYork = [](const LocalDateTime& when) -> std::optional<UtcDateTime> {
    // The one case that passes midnight is written out by hand: 23:00 plus five hours is 04:00 on
    // the first day of the year 10000.
    if (when.year == 9999) return utc(10000, 1, 1, 4, 0, 0);
    // Adds five hours without carrying into the next day, so it holds only for local hours up to
    // 18. Noon becomes 17:00, the 170000 expected below.
    return utc(when.year, when.month, when.day, when.hour + 5, when.minute, when.second);
  };
  const AdifExport out =
      exportAdif(logbookOf(lines), AdifSetup{"0.1.0", utc(2025, 4, 1, 9, 8, 7), newYork});
  EXPECT_EQ(out.skippedLines, (std::vector<int>{1, 2, 3, 4}));
  const AdifFile file = readAdifStrictly(out.text);
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0].at("COMMENT"), "fine");
  EXPECT_EQ(file.records[0].at("TIME_ON"), "170000");
}

TEST(AdifExport, AnEmptyLogbookGivesTheHeaderAlone) {
  const AdifExport out = exportAdif("", setup());
  // A logbook without contacts is not an error: the header is complete and the strict reader
  // accepts it with no records.
  EXPECT_EQ(out.text, kHeader);
  EXPECT_TRUE(readAdifStrictly(out.text).records.empty());
}

// Readers that count a field's length in characters and those that count bytes read ASCII the
// same, so the ADI form holds nothing else: the notes lose their accents, and the line is named.
TEST(AdifExport, TheAdiFormHoldsAsciiAloneAndNamesTheLinesWrittenSo) {
  const AdifExport out =
      exportAdif(logbookOf({
                     "DL1ABC,  7.050.00,CW,03-30-2025,12:00:00,599,Gr\u00fc\u00dfe "
                     "aus K\u00f6ln \u00bd W",
                     "G4XYZ, 14.050.00,CW,03-30-2025,12:00:00,599,plain",
                     "W1\u00c6W, 14.050.00,CW,03-30-2025,12:00:00,5\u00b1,",
                 }),
                 setup());
  const AdifFile file = readAdifStrictly(out.text);  // ASCII strings alone
  ASSERT_EQ(file.records.size(), 3u);
  EXPECT_EQ(file.records[0].at("COMMENT"), "Grusse aus Koln 1/2 W");
  EXPECT_EQ(file.records[1].at("COMMENT"), "plain");
  EXPECT_EQ(file.records[2].at("CALL"), "W1AEW");
  EXPECT_EQ(file.records[2].at("RST_SENT"), "5+/-");
  EXPECT_NE(out.text.find("<COMMENT:21>Grusse aus Koln 1/2 W <EOR>"), std::string::npos);
  EXPECT_EQ(out.notices,
            (std::vector<AdifNotice>{
                {AdifNotice::Kind::InAscii, 1, "the notes as 'Grusse aus Koln 1/2 W'"},
                {AdifNotice::Kind::InAscii, 3, "the callsign as 'W1AEW', the report as '5+/-'"}}));
  EXPECT_TRUE(out.skippedLines.empty());
}

// A < or > in a field's text is correct ADIF (the tag gives the length), but PyQSO, KLog and
// xlog look for tags inside the text: notes holding "<CALL:5>FAKE1" gave one of them a contact
// with FAKE1. The export keeps the text as it is, and names each line so, with its fields; the
// ASCII forms of << and >> count as well, as they are what the file holds.
TEST(AdifExport, TheAdiFormNamesTheLinesWhoseTextHoldsTagSigns) {
  const std::string logbook = logbookOf({
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,<CALL:5>FAKE1",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,5 W > 100 W",
      "K<1, 14.195.00,CW,03-30-2025,12:00:00,5>9,",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,\u00ab73\u00bb",
      "K<1, 14.195.00,CW,03-30-2025,12:00:00,<5,a<b",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,&lt;plain&gt;",
      "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,\u2264",
  });
  const AdifExport adi = exportAdif(logbook, setup());
  EXPECT_EQ(adi.notices,
            (std::vector<AdifNotice>{
                {AdifNotice::Kind::TagSigns, 1, "the notes"},
                {AdifNotice::Kind::TagSigns, 2, "the notes"},
                {AdifNotice::Kind::TagSigns, 3, "the callsign and the report"},
                {AdifNotice::Kind::InAscii, 4, "the notes as '<<73>>'"},
                {AdifNotice::Kind::TagSigns, 4, "the notes"},
                {AdifNotice::Kind::TagSigns, 5, "the callsign, the report and the notes"},
                {AdifNotice::Kind::InAscii, 7, "the notes as '<='"},
                {AdifNotice::Kind::TagSigns, 7, "the notes"}}));
  // The bytes stay as they were: a reader that goes by the tags' lengths reads every record whole.
  EXPECT_NE(adi.text.find("<RST_SENT:3>599 <COMMENT:13><CALL:5>FAKE1 <EOR>"), std::string::npos);
  const AdifFile file = readAdifStrictly(adi.text);
  ASSERT_EQ(file.records.size(), 7u);
  EXPECT_EQ(file.records[0].at("CALL"), "W1AW");
  EXPECT_EQ(file.records[0].at("COMMENT"), "<CALL:5>FAKE1");
  EXPECT_EQ(file.records[4].at("CALL"), "K<1");
  EXPECT_EQ(file.records[4].at("RST_SENT"), "<5");
  // ADX escapes the signs, so that every XML reader reads them as text.
  const AdifExport adx = exportAdif(logbook, setup(), AdifForm::Adx);
  for (const AdifNotice& notice : adx.notices) {
    EXPECT_NE(notice.kind, AdifNotice::Kind::TagSigns) << notice.line;
  }
}

TEST(AdifExport, EachCharacterBeyondAsciiHasItsAsciiFormOrAQuestionMark) {
  struct Case {
    const char* text;
    const char* ascii;
  };
  // A replacement may be longer than the character, as ½ becomes 1/2, so lengths have to be taken
  // after the conversion. A character without a form gives one question mark however many bytes it
  // has: € takes three bytes in UTF-8 and gives one. Bytes that form no UTF-8 give one each, and
  // in the last such case \xc3 would start a pair, but the y after it is no continuation and is
  // kept.
  const Case cases[] = {
      {"\u00f6\u00d6\u00fc\u00dc\u00e4\u00c4", "oOuUaA"},  // umlauts lose their dots
      {"\u00df", "ss"},
      {"\u00e6\u00c6", "aeAE"},
      {"\u00c7\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e5\u00c5\u00ff", "CeeeeaaaAy"},
      {"\u00ed\u00ec\u00ee\u00ef\u00f3\u00f2\u00f4\u00fa\u00f9\u00fb", "iiiiooouuu"},
      {"\u00f1\u00d1\u00e1\u00c9", "nNaE"},
      {"\u00bd \u00bc \u00b1 \u2265 \u2264 \u00f7 \u00b2", "1/2 1/4 +/- >= <= / 2"},
      {"\u00ab\u00bb\u00a1\u00bf", "<<>>!?"},
      {"\u00a3\u00a5\u00a2\u0192", "GBPJPYcf"},
      {"\u00b5V", "uV"},
      {"a\u00a0b", "a b"},
      {"\u2500\u2502\u2588\u2591", "????"},         // box lines, blocks and shades
      {"\u03b1\u03c0\u03a9\u221e\u00b0", "?????"},  // Greek and mathematical signs
      {"\u20ac", "?"},                              // beyond the PC character set
      {"x\xff\xc3y", "x??y"},                       // no UTF-8 at all
      {"plain ASCII ~!", "plain ASCII ~!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adifAscii(c.text), c.ascii) << c.text;
  }
}

TEST(AdifExport, TheAdxFormIsXmlInUtf8WithTheNotesWholeInTheirInternationalField) {
  const std::string logbook = logbookOf({
      "DL1ABC,  7.050.00,LSB,03-30-2025,00:30:00,59,Gr\u00fc\u00dfe & <73>",
      "G4XYZ, 14.050.00,CW,03-30-2025,03:00:00,599,",
  });
  const AdifExport out = exportAdif(logbook, setup(), AdifForm::Adx);
  // Notes give two fields, COMMENT in ASCII and COMMENT_INTL as logged, and empty notes give
  // neither, as the second record shows. The signs &, < and > are escaped in both. Unlike the ADI
  // form there are no lengths, so the markup alone tells where a value ends.
  EXPECT_EQ(out.text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<ADX>\n"
            "  <HEADER>\n"
            "    <ADIF_VER>3.1.0</ADIF_VER>\n"
            "    <PROGRAMID>QUORVAN</PROGRAMID>\n"
            "    <PROGRAMVERSION>0.1.0</PROGRAMVERSION>\n"
            "    <CREATED_TIMESTAMP>20250401 090807</CREATED_TIMESTAMP>\n"
            "  </HEADER>\n"
            "  <RECORDS>\n"
            "    <RECORD><CALL>DL1ABC</CALL><QSO_DATE>20250329</QSO_DATE><TIME_ON>233000</TIME_ON>"
            "<FREQ>7.05000</FREQ><BAND>40m</BAND><MODE>SSB</MODE><SUBMODE>LSB</SUBMODE>"
            "<RST_SENT>59</RST_SENT><COMMENT>Grusse &amp; &lt;73&gt;</COMMENT>"
            "<COMMENT_INTL>Gr\u00fc\u00dfe &amp; &lt;73&gt;</COMMENT_INTL></RECORD>\n"
            "    <RECORD><CALL>G4XYZ</CALL><QSO_DATE>20250330</QSO_DATE><TIME_ON>010000</TIME_ON>"
            "<FREQ>14.05000</FREQ><BAND>20m</BAND><MODE>CW</MODE><RST_SENT>599</RST_SENT>"
            "</RECORD>\n"
            "  </RECORDS>\n"
            "</ADX>\n");
  // The whole text is kept, so no line is named as written in ASCII.
  EXPECT_TRUE(out.notices.empty());

  // The parser undoes the escapes, so the values below are compared with the plain signs again.
  const AdifFile file = readAdxStrictly(out.text);
  EXPECT_EQ(file.header, (AdifFields{{"ADIF_VER", "3.1.0"},
                                     {"PROGRAMID", "QUORVAN"},
                                     {"PROGRAMVERSION", "0.1.0"},
                                     {"CREATED_TIMESTAMP", "20250401 090807"}}));
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].at("COMMENT"), "Grusse & <73>");
  EXPECT_EQ(file.records[0].at("COMMENT_INTL"), "Gr\u00fc\u00dfe & <73>");
  EXPECT_EQ(file.records[1], (AdifFields{{"CALL", "G4XYZ"},
                                         {"QSO_DATE", "20250330"},
                                         {"TIME_ON", "010000"},
                                         {"FREQ", "14.05000"},
                                         {"BAND", "20m"},
                                         {"MODE", "CW"},
                                         {"RST_SENT", "599"}}));
}

// The ADX form has no international twin of CALL and RST_SENT: those lines are named.
TEST(AdifExport, TheAdxFormNamesTheFieldsItHoldsOnlyInAscii) {
  const AdifExport out =
      exportAdif(logbookOf({"S\u00d6ren, 14.050.00,CW,03-30-2025,03:00:00,599,K\u00f6ln"}), setup(),
                 AdifForm::Adx);
  // The notes of this line hold an ö too, but COMMENT_INTL keeps them whole, so the notice speaks
  // of the callsign alone.
  EXPECT_EQ(out.notices,
            (std::vector<AdifNotice>{{AdifNotice::Kind::InAscii, 1, "the callsign as 'SOren'"}}));
  const AdifFile file = readAdxStrictly(out.text);
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0].at("CALL"), "SOren");
  EXPECT_EQ(file.records[0].at("COMMENT_INTL"), "K\u00f6ln");
}

TEST(AdifExport, EachDamagedLineIsToldWithWhatIsWrong) {
  struct Case {
    std::string line;
    const char* what;
  };
  // A valid line of 44 bytes up to its empty notes. The last case adds as many letters as the
  // limit allows for a whole line, so it is too long by those 44 bytes and by nothing else. The
  // expected message spells the limit out as 2048, so it has to follow when kLongestLogbookLine
  // changes.
  const std::string fits = "K1ABC,  7.050.00,CW,03-30-2025,12:00:00,599,";
  const Case cases[] = {
      {"K1ABC,  7.05", "holds 2 fields, not the 7 of a contact"},
      {"W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,a,b", "holds 8 fields, not the 7 of a contact"},
      {", 14.195.00,USB,03-30-2025,12:00:00,57,no call", "has no callsign"},
      {"W1AW, 14.195.00,USB,03-30-2025,12:00:00,57,a\tb",
       "has the control character \\x09 in the notes"},
      {"W1AW, 14.195.00,USB,03-30-2025,12:00:00,5\x7f,",
       "has the control character \\x7F in the report"},
      {"W1AW, 14.19.500,USB,03-30-2025,12:00:00,57,",
       "the frequency '14.19.500' is not in the panel's form (such as 14.195.00)"},
      {"W1AW, 14.195.00,SSB,03-30-2025,12:00:00,57,",
       "the mode 'SSB' is none of the radio's (LSB, USB, CW, FM, AM, FSK)"},
      {"W1AW, 14.195.00,USB,02-29-2025,12:00:00,57,",
       "the date '02-29-2025' is no day of the calendar written MM-DD-YYYY"},
      {"W1AW, 14.195.00,USB,03-30-2025,24:00:00,57,",
       "the time '24:00:00' is no time of day written HH:MM:SS"},
      {"W1AW, 14.195.00,USB,03-30-2025,02:30:00,57,",
       "the clock cannot place 03-30-2025 02:30:00 in UTC"},
      {"W1AW, 14.195.00,USB,01-01-1929,12:00:00,57,",
       "the date falls in the year 1929 in UTC, and ADIF's dates run from 1930 to 9999"},
      {fits + std::string(kLongestLogbookLine, 'n'),
       "is longer than any line Alt-A writes (more than 2048 bytes)"},
  };
  // The clock of the cases: UTC, but without the half past two of 30 March 2025.
  const auto utcOf = [](const LocalDateTime& when) -> std::optional<UtcDateTime> {
    // The whole hour from 02:00 is missing, as the clocks jump from 02:00 to 03:00 that night.
    // Other times pass unchanged, including 1929, so that line gets past the clock and is refused
    // for its year.
    if (when.year == 2025 && when.month == 3 && when.day == 30 && when.hour == 2) return {};
    return utc(when.year, when.month, when.day, when.hour, when.minute, when.second);
  };
  for (const Case& c : cases) {
    const AdifExport out =
        exportAdif(logbookOf({c.line}), AdifSetup{"0.1.0", utc(2025, 4, 1, 9, 8, 7), utcOf});
    // Comparing the full list also proves that the line is reported once, with no second notice
    // for the same damage.
    EXPECT_EQ(out.notices, (std::vector<AdifNotice>{{AdifNotice::Kind::Damaged, 1, c.what}}))
        << c.line;
  }
}

// The export is written as the logbook is read: whatever pieces it comes in, the text is that of
// the whole logbook at once, handed on in pieces of bounded size.
TEST(AdifExport, ALogbookInPiecesExportsAsTheWholeInBoundedPieces) {
  std::string logbook;
  for (int k = 0; k < 3000; ++k) {
    // When k ends in 07 the line gets an eighth field and is damaged: 7, 107 and so on to 2907,
    // which makes 30 of the 3000 and leaves 2970 records. The number in the callsign and the notes
    // makes each line different, so a lost, repeated or swapped line changes the text.
    logbook += "K" + std::to_string(k) + ", 14.195.00,USB,03-30-2025,12:00:00,59,n\u00f6" +
               std::to_string(k) + (k % 100 == 7 ? ",x" : "") + "\r\n";
  }
  for (const AdifForm form : {AdifForm::Adi, AdifForm::Adx}) {
    const AdifExport whole = exportAdif(logbook, setup(), form);
    std::string text;
    std::size_t largestPiece = 0;
    std::vector<AdifNotice> notices;
    AdifWriter writer(
        form, setup(),
        [&](std::string_view piece) {
          // The piece is only a view, so its bytes are copied into the text during the call.
          text += piece;
          largestPiece = std::max(largestPiece, piece.size());
        },
        [&](const AdifNotice& notice) { notices.push_back(notice); });
    // Cuts at each 1000 bytes without regard to lines, so a cut can fall inside a field, between
    // CR and LF or within the two bytes of ö. The writer has to carry the unfinished part over to
    // the next call, and the string passed here is gone once the call returns.
    for (std::size_t at = 0; at < logbook.size(); at += 1000) writer.add(logbook.substr(at, 1000));
    // The text is complete only after this call, so it has to come after the last piece and before
    // the comparisons.
    writer.finish();
    EXPECT_EQ(text, whole.text);
    EXPECT_EQ(notices, whole.notices);
    EXPECT_EQ(writer.records(), 2970);
    EXPECT_EQ(writer.damagedLines(), 30);
    EXPECT_LT(largestPiece, 65 * 1024u);
    // More than four times the largest piece means at least five pieces. This needs a long
    // logbook: with far fewer lines the export could fit into fewer pieces and the check would
    // fail.
    EXPECT_GT(whole.text.size(), 4 * largestPiece) << "the export came in more than one piece";
  }
}

// The reader the tests lean on must refuse what ADIF forbids, or its passes mean nothing.
TEST(StrictAdifReader, RefusesWhatAdifForbids) {
  const std::string head = "h\n<ADIF_VER:5>3.1.0 <EOH>\n";
  // A valid start of a record, left open without its end tag, so that a case can add one forbidden
  // thing and close it.
  const std::string good = "<CALL:4>W1AW <QSO_DATE:8>20250330 <TIME_ON:4>1200 ";
  struct Case {
    const char* name;
    std::string text;
  };
  // Lengths are right except where the length is the point, so that each text is refused for the
  // reason in its name. A length one short leaves a stray W between the fields. The case one long
  // has no blank after W1AW, because with it the five bytes would be a valid value ending in a
  // blank; as written, the value swallows the opening bracket of the next tag.
  const Case cases[] = {
      {"a length one short", head + "<CALL:3>W1AW <QSO_DATE:8>20250330 <TIME_ON:4>1200 <EOR>"},
      {"a length one long", head + "<CALL:5>W1AW<QSO_DATE:8>20250330 <TIME_ON:4>1200 <EOR>"},
      {"no end of record", head + good},
      {"no end of header", "h\n<ADIF_VER:5>3.1.0 " + good + "<EOR>"},
      {"a date of 13 months", head + "<CALL:4>W1AW <QSO_DATE:8>20251330 <TIME_ON:4>1200 <EOR>"},
      {"a time of 24 hours", head + "<CALL:4>W1AW <QSO_DATE:8>20250330 <TIME_ON:4>2400 <EOR>"},
      {"a band not in the table", head + good + "<BAND:3>11m <EOR>"},
      {"a frequency outside the band", head + good + "<FREQ:6>14.400 <BAND:3>20m <EOR>"},
      {"a submode of another mode", head + good + "<MODE:2>CW <SUBMODE:3>USB <EOR>"},
      {"a submode without a mode", head + good + "<SUBMODE:3>USB <EOR>"},
      {"a number with two points", head + good + "<FREQ:7>7.0.500 <EOR>"},
      {"a field twice", head + good + "<CALL:4>W1AW <EOR>"},
      {"a field it does not know", head + good + "<NAME:3>Bob <EOR>"},
      {"a line end in a string", head + good + "<COMMENT:3>a\nb <EOR>"},
      {"a byte beyond ASCII", head + good + "<COMMENT:2>\xC3\xBC <EOR>"},
      {"text between fields", head + good + "x <EOR>"},
      {"a record without a call", head + "<QSO_DATE:8>20250330 <TIME_ON:4>1200 <EOR>"},
  };
  // Shows that the shared beginning is acceptable, so the refusals below come from what each case
  // changes. It also fixes two things the reader has to allow: a frequency exactly on the upper
  // edge of its band, and a band name in capitals.
  EXPECT_NO_THROW(readAdifStrictly(head + good + "<FREQ:6>14.350 <BAND:3>20M <EOR>"));
  for (const Case& c : cases) {
    // Only AdifError counts as a refusal; an exception of an unrelated type, such as one from a
    // failed lookup, fails the case.
    EXPECT_THROW(readAdifStrictly(c.text), AdifError) << c.name;
  }
}

}  // namespace
}  // namespace quorvan::testing
