// quorvan --export-adif and --export-adx as a user runs them: the real binary on a logbook on a
// real disk, with TZ set, no terminal (standard input from /dev/null) and no radio; standard
// output read back by the strict ADI reader or, for ADX, by libxml2 and the strict ADX reader;
// standard error and the exit status checked.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_output.hpp"
#include "support/adif_reader.hpp"
#include "support/adx_reader.hpp"
#include "support/whole_file.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;
using testing::AdifFields;
using testing::AdifFile;
using testing::readAdifStrictly;
using testing::readAdxStrictly;

// The way the program writes its logbook: seven fields, CR LF; the notes of the second line in
// the PC character set ("Grüße").
const std::string kLogbook =
    "DL1ABC,  7.050.00,LSB,03-30-2025,01:30:00,59,before the change\r\n"
    "W1AW, 14.195.00,USB,03-30-2025,03:30:00,57,Gr\x81\xe1"
    "e\r\n"
    "G4XYZ, 14.350.00,CW,03-09-2025,01:30:00,599,band edge\r\n"
    "K1ABC, 29.600.00,FM,03-09-2025,03:30:00,5,\r\n"
    "F5AAA,  3.885.00,AM,11-02-2025,00:30:00,5 9,\r\n"
    "JA1ZZZ, 14.080.00,FSK,10-26-2025,03:30:00,599,\r\n";

// What one run of the program left behind; status stays -1 unless the shell exited normally, so no
// check for 0 or 1 can pass by default.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a new directory named by the process ID. The constructor first removes what an
// earlier process with the same ID may have left, and the destructor takes the directory away
// again.
class AdifExportCommand : public ::testing::Test {
 protected:
  AdifExportCommand() {
    directory = fs::temp_directory_path() / ("quorvan-adif-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    // Makes the test's directory and old/ inside it in one call; the tests use old/ both as a
    // place for a logbook and as a directory given where a file is wanted.
    fs::create_directories(directory / "old");
  }
  ~AdifExportCommand() override { fs::remove_all(directory); }

  void write(const std::string& name, const std::string& text) const {
    // Binary mode keeps CR LF and the bytes of the PC character set as given. The temporary stream
    // closes at the end of the statement, so the text is on disk before a run starts.
    std::ofstream(directory / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    return testing_support::readWholeFile((directory / name).string());
  }
  // Runs quorvan with the arguments in the test's directory under the given zone, its standard
  // output to out.adi or to the file named.
  Outcome run(const std::string& zone, const std::string& arguments,
              const std::string& output = "out.adi") const {
    // The cd comes first, so relative names, out.adi and err.txt all land in the test's directory.
    // Zone, directory and binary are quoted here, while arguments and output go to the shell as
    // they are: a caller quotes any path that needs it. The shell empties the output file before
    // the program starts, so text from an earlier run into the same file cannot linger.
    const std::string command =
        "cd " + quoted(directory.string()) + " && env -u TERM TZ=" + quoted(zone) + " " +
        quoted(QUORVAN_BINARY) + " " + arguments + " </dev/null >" + output + " 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, which has to be unpacked before it compares with an exit
    // code. The out member is read from out.adi whatever output was named, so a test that sends
    // the export elsewhere reads that file itself.
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out.adi"), read("err.txt")};
  }

  fs::path directory;
};

// Runs one logbook under two zones whose clocks change on different dates, so a fixed offset, or
// the other zone's rule, gives a wrong time in some record.
TEST_F(AdifExportCommand, TheLogbookInTheCurrentDirectoryInUtcUnderTheZoneInForce) {
  write("logbook.lgb", kLogbook);
  struct Zone {
    const char* name;
    std::vector<std::pair<const char*, const char*>> dateAndTime;  // per record, in UTC
  };
  // Berlin goes to summer time on 30 March 2025 at 02:00: 01:30 is still UTC+1 and gives 00:30,
  // while 03:30 is UTC+2 and gives 01:30. New York changed on 9 March, so there 01:30 gives 06:30
  // and 03:30 gives 07:30. The fifth contact also moves the date in Berlin: 00:30 on 2 November is
  // 23:30 UTC on the 1st.
  const Zone zones[] = {
      {"Europe/Berlin",
       {{"20250330", "003000"},
        {"20250330", "013000"},
        {"20250309", "003000"},
        {"20250309", "023000"},
        {"20251101", "233000"},
        {"20251026", "023000"}}},
      {"America/New_York",
       {{"20250330", "053000"},
        {"20250330", "073000"},
        {"20250309", "063000"},
        {"20250309", "073000"},
        {"20251102", "043000"},
        {"20251026", "073000"}}},
  };
  for (const Zone& zone : zones) {
    SCOPED_TRACE(zone.name);
    const Outcome r = run(zone.name, "--export-adif");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "quorvan: logbook.lgb:2: written in ASCII: the notes as 'Grusse'\n"
              "quorvan: logbook.lgb: 1 line written in ASCII, the only text ADI holds "
              "(--export-adx keeps it whole)\n");
    const AdifFile file = readAdifStrictly(r.out);  // ASCII alone
    EXPECT_EQ(file.header.at("ADIF_VER"), "3.1.0");
    EXPECT_EQ(file.header.at("PROGRAMID"), "QUORVAN");
    EXPECT_EQ(file.header.at("PROGRAMVERSION"), QUORVAN_VERSION);
    // Date, blank and time make 8 + 1 + 6 characters; the value itself is the moment of the run
    // and cannot be foretold.
    EXPECT_EQ(file.header.at("CREATED_TIMESTAMP").size(), 15u);
    // Must be an ASSERT: the loop and the checks below index up to record 5 and would run past the
    // end of a shorter list.
    ASSERT_EQ(file.records.size(), zone.dateAndTime.size());
    for (std::size_t i = 0; i < file.records.size(); ++i) {
      EXPECT_EQ(file.records[i].at("QSO_DATE"), zone.dateAndTime[i].first) << i;
      EXPECT_EQ(file.records[i].at("TIME_ON"), zone.dateAndTime[i].second) << i;
    }
    // Drops the two fields that differ by zone, so one expected record serves both. It takes the
    // record by value and leaves the file's own copy untouched.
    const auto without = [](AdifFields r) {
      r.erase("QSO_DATE");
      r.erase("TIME_ON");
      return r;
    };
    // Whole maps are compared, so a field too many fails as well as one missing. The sideband LSB
    // becomes mode SSB with submode LSB, and the panel's 7.050.00 becomes 7.05000 MHz.
    EXPECT_EQ(without(file.records[0]), (AdifFields{{"CALL", "DL1ABC"},
                                                    {"FREQ", "7.05000"},
                                                    {"BAND", "40m"},
                                                    {"MODE", "SSB"},
                                                    {"SUBMODE", "LSB"},
                                                    {"RST_SENT", "59"},
                                                    {"COMMENT", "before the change"}}));
    EXPECT_EQ(file.records[1].at("SUBMODE"), "USB");
    EXPECT_EQ(file.records[1].at("COMMENT"), "Grusse") << "in ASCII";
    // 14.350.00 is the very top of 20m and must still get its band; CW brings no SUBMODE.
    EXPECT_EQ(without(file.records[2]), (AdifFields{{"CALL", "G4XYZ"},
                                                    {"FREQ", "14.35000"},
                                                    {"BAND", "20m"},
                                                    {"MODE", "CW"},
                                                    {"RST_SENT", "599"},
                                                    {"COMMENT", "band edge"}}));
    EXPECT_EQ(file.records[3].at("MODE"), "FM");
    EXPECT_EQ(file.records[4].at("MODE"), "AM");
    EXPECT_EQ(file.records[4].at("BAND"), "80m");
    EXPECT_EQ(file.records[5].at("MODE"), "RTTY");
  }
}

TEST_F(AdifExportCommand, DamagedLinesAreNamedOnStandardErrorAndTheStatusIsOne) {
  write("old/logbook.lgb",
        "K1ABC,  7.05\r\n" + kLogbook + "\r\nW1AW,x,CW,03-30-2025,12:00:00,5,\r\n");
  const Outcome r = run("Europe/Berlin", "--export-adif old/logbook.lgb");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "quorvan: old/logbook.lgb:1: not exported: holds 2 fields, not the 7 of a contact\n"
            "quorvan: old/logbook.lgb:3: written in ASCII: the notes as 'Grusse'\n"
            "quorvan: old/logbook.lgb:9: not exported: the frequency 'x' is not in the panel's "
            "form (such as 14.195.00)\n"
            "quorvan: old/logbook.lgb: 1 line written in ASCII, the only text ADI holds "
            "(--export-adx keeps it whole)\n"
            "quorvan: old/logbook.lgb: 2 lines damaged and not exported\n");
  EXPECT_EQ(readAdifStrictly(r.out).records.size(), 6u) << "every other line is exported";
}

TEST_F(AdifExportCommand, TheAdxFormKeepsTheNotesWholeInUtf8) {
  write("old/logbook.lgb", kLogbook + "W1AW,x,CW,03-30-2025,12:00:00,5,\r\n");
  const Outcome r = run("Europe/Berlin", "--export-adx old/logbook.lgb", "out.adx");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "quorvan: old/logbook.lgb:7: not exported: the frequency 'x' is not in the panel's "
            "form (such as 14.195.00)\n"
            "quorvan: old/logbook.lgb: 1 line damaged and not exported\n");
  const AdifFile file = readAdxStrictly(read("out.adx"));
  EXPECT_EQ(file.header.at("PROGRAMVERSION"), QUORVAN_VERSION);
  ASSERT_EQ(file.records.size(), 6u);
  // The record carries the notes twice, in ASCII as COMMENT and whole as COMMENT_INTL.
  EXPECT_EQ(file.records[1].at("COMMENT"), "Grusse");
  EXPECT_EQ(file.records[1].at("COMMENT_INTL"),
            "Gr\u00fc\u00df"
            "e");
  EXPECT_EQ(file.records[1].at("QSO_DATE"), "20250330");
  EXPECT_EQ(file.records[1].at("TIME_ON"), "013000");
  // Notes that are plain ASCII get their COMMENT_INTL too.
  EXPECT_EQ(file.records[0].at("COMMENT_INTL"), "before the change");
  EXPECT_FALSE(file.records[3].contains("COMMENT_INTL")) << "no notes, no comment";
}

// A notice for nearly every line of a long logbook: standard error names every one of them in
// line order, however many pieces they are told in, and then the counts.
TEST_F(AdifExportCommand, EveryNoticeOfALongLogbookIsToldInLineOrder) {
  std::string logbook;
  std::string expected;
  int damaged = 0;
  int inAscii = 0;
  for (int line = 1; line <= 3000; ++line) {
    const std::string n = std::to_string(line);
    // Every seventh line is damaged: 428 of the 3000, which leaves 2572 to be written in ASCII.
    // The two kinds of notice are thus interleaved, and telling them kind by kind would break the
    // order.
    if (line % 7 == 0) {
      logbook += "K" + n + ",x,CW,03-30-2025,12:00:00,5,\r\n";
      expected += "quorvan: logbook.lgb:" + n +
                  ": not exported: the frequency 'x' is not in the panel's form (such as "
                  "14.195.00)\n";
      ++damaged;
    } else {
      // The literal is split after \xe1 because a hex escape takes every hex digit that follows,
      // and the e would be read as part of it.
      logbook += "K" + n +
                 ", 14.195.00,CW,03-30-2025,12:00:00,5,Gr\x81\xe1"
                 "e " +
                 n + "\r\n";
      expected +=
          "quorvan: logbook.lgb:" + n + ": written in ASCII: the notes as 'Grusse " + n + "'\n";
      ++inAscii;
    }
  }
  expected += "quorvan: logbook.lgb: " + std::to_string(inAscii) +
              " lines written in ASCII, the only text ADI holds (--export-adx keeps it whole)\n"
              "quorvan: logbook.lgb: " +
              std::to_string(damaged) + " lines damaged and not exported\n";
  write("logbook.lgb", logbook);
  const Outcome r = run("UTC", "--export-adif");
  EXPECT_EQ(r.status, 1);
  // Guards the test itself: at 196608 bytes or fewer the text would be too short to prove the
  // point.
  ASSERT_GT(r.err.size(), 3 * 65536u) << "told in more than one piece";
  // Compared as a bool so that a failure prints the first 400 characters and not both long texts.
  EXPECT_TRUE(r.err == expected) << r.err.substr(0, 400);
  EXPECT_EQ(readAdifStrictly(r.out).records.size(), static_cast<std::size_t>(inAscii));
}

// The ADI file is text as `file` (libmagic) judges it: a file whose first line began with "ADIF"
// was taken for AAC audio ("MPEG ADIF"), which file managers and mail programs then treat so.
TEST_F(AdifExportCommand, TheAdiFileIsTextToFile) {
  if (commandOutput("command -v file").empty()) GTEST_SKIP() << "no file(1) (Debian's file)";
  write("logbook.lgb", kLogbook);
  const Outcome r = run("UTC", "--export-adif");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "QUORVAN logbook export, ADIF 3.1.0");
  EXPECT_EQ(commandOutput("file -b " + quoted((directory / "out.adi").string())), "ASCII text\n");
}

// A < or > in a logged text is correct ADIF, but PyQSO, KLog and xlog look for tags inside the
// text and misread such a record (one stored the callsign FAKE1 from these notes): each such
// line is named, and the end says which export carries them safely. ADX escapes them.
TEST_F(AdifExportCommand, TextWithTagSignsIsNamedLineByLine) {
  write("logbook.lgb",
        "W1AW, 14.195.00,CW,03-30-2025,12:00:00,599,<CALL:5>FAKE1\r\n"
        "G4XYZ, 14.050.00,CW,03-30-2025,12:00:00,599,plain\r\n"
        "K1ABC, 14.050.00,CW,03-30-2025,12:00:00,5>9,\xae"
        "73\xaf\r\n");
  const Outcome adi = run("UTC", "--export-adif");
  EXPECT_EQ(adi.status, 0);
  EXPECT_EQ(adi.err,
            "quorvan: logbook.lgb:1: written with < or > in the notes, which some loggers misread\n"
            "quorvan: logbook.lgb:3: written in ASCII: the notes as '<<73>>'\n"
            "quorvan: logbook.lgb:3: written with < or > in the report and the notes, which some "
            "loggers misread\n"
            "quorvan: logbook.lgb: 1 line written in ASCII, the only text ADI holds (--export-adx "
            "keeps it whole)\n"
            "quorvan: logbook.lgb: 2 lines written with < or >, which ADIF allows but PyQSO, KLog "
            "and xlog misread (--export-adx carries them safely)\n");
  const AdifFile file = readAdifStrictly(adi.out);
  ASSERT_EQ(file.records.size(), 3u);
  EXPECT_EQ(file.records[0].at("CALL"), "W1AW");
  EXPECT_EQ(file.records[0].at("COMMENT"), "<CALL:5>FAKE1");
  const Outcome adx = run("UTC", "--export-adx");
  EXPECT_EQ(adx.status, 0);
  EXPECT_EQ(adx.err, "");
}

TEST_F(AdifExportCommand, AWriteThatFailsIsToldWithTheSystemsReason) {
  // Every write to /dev/full fails for want of space although opening it succeeds, so the failure
  // can only come from the program's own writing.
  write("logbook.lgb", "G4XYZ, 14.050.00,CW,03-30-2025,12:00:00,599,\r\n");
  for (const char* option : {"--export-adif", "--export-adx"}) {
    const Outcome r = run("UTC", option, "/dev/full");
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, "quorvan: cannot write the ADIF text: No space left on device\n") << option;
  }
}

// A logbook named with a directory is told by the path as given, without a slash doubled.
TEST_F(AdifExportCommand, TheLogbookIsNamedAsTheUserWroteIt) {
  const std::string absolute = (directory / "old").string();
  // The path is quoted for the shell, but the message must show it without quotes.
  const Outcome missing = run("UTC", "--export-adif " + quoted(absolute + "/gone.lgb"));
  EXPECT_EQ(missing.err, "quorvan: cannot read the logbook: " + absolute +
                             "/gone.lgb: No such file or "
                             "directory\n");
  const Outcome folder = run("UTC", "--export-adif old/");
  EXPECT_EQ(folder.err, "quorvan: cannot read the logbook: old/: Is a directory\n");
  EXPECT_EQ(folder.out, "");
  EXPECT_EQ(folder.status, 1);
}

TEST_F(AdifExportCommand, ALogbookThatCannotBeReadGivesNothingOnStandardOutput) {
  const Outcome missing = run("UTC", "--export-adif");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "quorvan: cannot read the logbook: logbook.lgb: No such file or directory\n");

  // Gives the name after an equals sign, the other way to pass it; old is the directory made by
  // the fixture.
  const Outcome directoryGiven = run("UTC", "--export-adif=old");
  EXPECT_EQ(directoryGiven.status, 1);
  EXPECT_EQ(directoryGiven.out, "");
  EXPECT_NE(directoryGiven.err.find("quorvan: cannot read the logbook: "), std::string::npos);
}

}  // namespace
}  // namespace quorvan::e2e
