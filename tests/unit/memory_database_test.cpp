// The memory-database menu, the file dialogue with its channel map, and loading a memory file
// into the radio: keys in, the radio's commands out, the screen read back cell by cell.
#include <gtest/gtest.h>

#include <random>

#include "support/memory_files.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;

// The fields are split, a blank, channel, frequency in Hz as eleven digits, mode, lockout, tone
// flag, tone number, a blank and the notes. The radio's command joins them without commas and
// leaves the notes out: this line becomes "MW0 050001419500020001 ;".
const std::string kNetLine = "0, ,05,00014195000,2,0,0,01, ,Net frequency";
const std::string kPoll = std::string(cat::kPollBatch);

TEST_F(MemoryDatabaseTest, MenuStandsBelowTheFrozenMainDisplay) {
  startOnCom1();
  radioReports({.hz = 7050000});
  const Screen before = screen();
  type("u");
  const Screen s = screen();
  for (int r = 1; r <= 13; ++r) {
    EXPECT_EQ(s.rowText(r), before.rowText(r)) << "row " << r;
  }
  struct Item {
    int row;
    const char* text;
  };
  const Item items[] = {{18, "(1) Load Memory File"},
                        {19, "(2) Create Memory File"},
                        {20, "(3) Modify Memory File"},
                        {21, "(4) Return"}};
  for (const Item& item : items) {
    EXPECT_EQ(textAndColours(s, item.row, 28, item.text, 7, 0), "ok");
    // The indent left of each item must be black on black, so nothing of the help page that stood
    // in these rows shows through.
    EXPECT_EQ(coloursOfRun(s, item.row, 1, 27, 0, 0), "ok");
  }
  for (int r : {14, 15, 16, 17, 22, 23, 24}) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  EXPECT_EQ(textAndColours(s, 25, 1, std::string(59, ' '), 7, 0), "ok");
}

TEST_F(MemoryDatabaseTest, OnlyOneToFourAnswerTheMenu) {
  openMenu();
  const Screen menu = screen();
  // 0 and 5 lie just outside the accepted range; a letter, Enter and two scan codes cover the
  // other kinds of key.
  type("x5\r0");
  pressScan(scan::kF1);
  pressScan(scan::kAltA);
  EXPECT_EQ(screen(), menu);
  EXPECT_TRUE(writes().empty());
}

TEST_F(MemoryDatabaseTest, AnswersArrivingMeanwhileAreDroppedAndReturnBringsAFreshMainDisplay) {
  openMenu();
  const Screen menu = screen();
  radioReports({.hz = 3573000, .mode = '3'});
  send("FL007009;PT06;");
  EXPECT_EQ(screen(), menu);

  // The display that comes back must not carry the frequency sent while the menu was up. The same
  // report is then sent again and does get painted, which shows that the first one was dropped and
  // not merely delayed.
  type("4");
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_EQ(writes(), Writes{kPoll});
  // The answers are interpreted again.
  radioReports({.hz = 3573000, .mode = '3'});
  EXPECT_EQ(row(4, 48, 10), "  3.573.00");
}

TEST_F(MemoryDatabaseTest, FileDialogueScreenAndItsPrompts) {
  openMenu();
  // Beeps are counted from here, so those made while starting and opening the menu do not matter.
  // Each question adds two: the file name makes it two, the Y/N question four.
  const int beepsBefore = radio.beeps();
  type("1");
  Screen s = screen();
  EXPECT_EQ(textAndColours(s, 1, 1, " DATABASE FILE:" + std::string(65, ' '), 15, 1), "ok");
  const std::string prompt = " FILENAME  ( .str extension will be appended ) ? ";
  EXPECT_EQ(textAndColours(s, 2, 1, prompt, 15, 3), "ok");
  // The prompt takes 49 columns, so typing starts at column 50 and the remaining 31 cells are
  // plain cyan.
  EXPECT_EQ(coloursOfRun(s, 2, 50, 31, 3, 3), "ok");
  for (int r = 3; r <= 24; ++r) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  EXPECT_EQ(radio.beeps(), beepsBefore + 2);

  type("frequencies");
  EXPECT_EQ(textAndColours(screen(), 2, 50, "frequencies", 15, 3), "ok") << "echoed";
  type("\r");
  s = screen();
  // The name is cut to eight characters before the extension is added, so "frequencies" becomes
  // "frequenc.str".
  EXPECT_EQ(textAndColours(s, 1, 17, "frequenc.str", 15, 1), "ok");
  EXPECT_EQ(textAndColours(s, 2, 1,
                           " ACCEPT FILENAME    Y/N ?                                    "
                           "PRESS ESC TO ABORT ",
                           15, 3),
            "ok");
  EXPECT_EQ(radio.beeps(), beepsBefore + 4);
}

// The cut to eight characters comes before the check. In "ham12345/" the slash is the ninth
// character and falls away, so the name is accepted; in "ham1234/" it is the eighth, stays, and
// the name is refused.
TEST_F(MemoryDatabaseTest, NamesThatAreNotPlainNamesAreAskedForAgain) {
  struct Case {
    const char* typed;
    const char* fileName;  // nullptr: refused
  };
  const Case cases[] = {
      {"", nullptr},  // it would be the hidden file ".str"
      {"a.b", nullptr},
      {"../etc", nullptr},
      {"sub/dir", nullptr},
      {".", nullptr},
      {"abcdefgh.x", "abcdefgh.str"},  // the dot is cut off
      {"net", "net.str"},
      {"Net Day", "Net Day.str"},
      {"ham/radio1", nullptr},
      {"ham1234/", nullptr},
      {"ham12345/", "ham12345.str"},
  };
  openMenu();
  type("1");
  for (const Case& c : cases) {
    const int beepsBefore = radio.beeps();
    type(std::string(c.typed) + "\r");
    if (c.fileName == nullptr) {
      EXPECT_EQ(row(2, 1, 49), " FILENAME  ( .str extension will be appended ) ? ") << c.typed;
      EXPECT_EQ(radio.beeps(), beepsBefore + 2) << c.typed;
    } else {
      // Twelve cells hold the longest name, eight characters plus ".str". Padding the expected
      // text with blanks also catches remains of a longer name from an earlier case.
      EXPECT_EQ(row(1, 17, 12), (std::string(c.fileName) + "            ").substr(0, 12))
          << c.typed;
      EXPECT_EQ(row(2, 2, 24), "ACCEPT FILENAME    Y/N ?") << c.typed;
      // Answering N brings the name question back, so the next case starts from the same place as
      // after a refusal.
      type("N");
    }
  }
}

TEST_F(MemoryDatabaseTest, CreateWithAnEmptyNameAsksAgainAndWritesNoHiddenFile) {
  openMenu();
  type("2");
  type("\r");
  EXPECT_EQ(row(2, 1, 49), " FILENAME  ( .str extension will be appended ) ? ");
  EXPECT_EQ(row(1, 17, 4), "    ");
  nameFile("net");
  type("S");
  // The whole list of names is compared, so a stray ".str" from the empty answer would fail the
  // test.
  EXPECT_EQ(files().names(), (std::vector<std::string>{"net.str"}));
}

TEST_F(MemoryDatabaseTest, NoAsksForTheNameAgainAndEscapeLeavesWithNothingOpened) {
  files().put("net.str", fullMemoryFile({{5, kNetLine}}));
  openMenu();
  type("1");
  type("frequencies\r");
  type("n");
  EXPECT_EQ(row(2, 1, 49), " FILENAME  ( .str extension will be appended ) ? ");
  type("net\r");
  // The shorter name replaces the longer one on the title bar.
  EXPECT_EQ(row(1, 17, 14), "net.str       ");
  type("\x1b");
  EXPECT_EQ(screen(), freshMainDisplay());
  // Escape at the Y/N question goes straight to the main display. The poll alone is sent: no
  // memory writes, and no "fr0;", which belongs to a finished load.
  EXPECT_EQ(writes(), Writes{kPoll});
  EXPECT_EQ(files().names(), std::vector<std::string>{"net.str"});
}

TEST_F(MemoryDatabaseTest, LoadingAFileWrittenByTheProgramSendsOneCommandPerLineThenFr0) {
  files().put("net.str", fullMemoryFile({{5, kNetLine}}));
  openMenu();
  type("1");
  nameFile("net");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 2, 1, " PRESS ANY KEY TO RESUME ", 15, 4), "ok");
  EXPECT_EQ(textAndColours(s, 2, 58, " net.str : CLOSED ", 15, 4), "ok");
  // The resume message ends at column 25 and the file message starts at 58; the 32 cells between
  // stay plain cyan because no record was skipped.
  EXPECT_EQ(coloursOfRun(s, 2, 26, 32, 3, 3), "ok");
  EXPECT_EQ(textAndColours(s, 9, 3, " 14.19500 ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 9, 13, "USB", 12, 0), "ok");
  // An empty record still sends a command, "MW  ;", so the 100 lines give 100 commands and the one
  // filled channel stands at index 5.
  Writes expected(100, "MW  ;");
  expected[5] = "MW0 050001419500020001 ;";
  EXPECT_EQ(writes(), expected) << "nothing more before the key";

  type("x");
  // writes() hands over what was sent since the last call, so this shows that "fr0;" and the poll
  // waited for the key.
  EXPECT_EQ(writes(), (Writes{"fr0;", kPoll}));
  EXPECT_EQ(screen(), freshMainDisplay());
  radioReports({.hz = 7050000});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00") << "answers are taken again";
}

// The map puts twenty channels in a column, and the row is 4 plus the channel modulo 20: channel
// 45 is in the third column at row 9, channel 99 in the last at row 23. The place follows from the
// channel number and not from the line in the file, while the commands go out in file order.
TEST_F(MemoryDatabaseTest, ChannelMapShowsEachRecordAtItsChannel) {
  files().put("map.str",
              fileOfLines({"0, ,45,00007050000,3,0,0,01, ,", "0, ,07,00000500000,1,0,0,01, ,",
                           "1, ,99,00029999990,6,1,1,38, ,",
                           "0, ,20,00014195000,9,0,0,01, ,",  // no such mode: three blanks
                           "0, ,100,00014195000,2,0,0,01, ,", "0, , ,00014195000,2,0,0,01, ,"}));
  openMenu();
  type("1");
  nameFile("map");
  const Screen s = screen();
  struct Shown {
    int row, col;
    const char* frequency;
    const char* mode;
  };
  const Shown shown[] = {{9, 35, "  7.05000 ", "CW "},
                         {11, 3, "   .50000 ", "LSB"},
                         {23, 65, " 29.99999 ", "FSK"},
                         {4, 19, " 14.19500 ", "   "}};
  for (const Shown& e : shown) {
    EXPECT_EQ(textAndColours(s, e.row, e.col, e.frequency, 11, 0), "ok");
    EXPECT_EQ(textAndColours(s, e.row, e.col + 10, e.mode, 12, 0), "ok");
  }
  // The numbers of the map, and places left empty.
  struct Number {
    int row, col;
    const char* text;
  };
  const Number numbers[] = {{4, 1, "00"},    {23, 1, "19"},   {4, 16, " 20"}, {23, 32, " 59"},
                            {4, 47, " 60 "}, {23, 62, " 99"}, {10, 1, "06"},  {10, 48, "66 "}};
  for (const Number& n : numbers) {
    EXPECT_EQ(textAndColours(s, n.row, n.col, n.text, 14, 0), "ok");
  }
  // The last record has a blank channel; taken as zero, it would fill these 13 cells.
  EXPECT_EQ(row(4, 3, 13), std::string(13, ' ')) << "channel 00 was never read";
  EXPECT_EQ(row(3), std::string(80, ' '));
  EXPECT_EQ(row(24), std::string(80, ' '));
  // The three damaged records are shown where they can be, but only the others reach the radio.
  EXPECT_EQ(writes(), (Writes{"MW0 450000705000030001 ;", "MW0 070000050000010001 ;",
                              "MW1 990002999999061138 ;"}));
  EXPECT_EQ(textAndColours(s, 2, 31, " 3 RECORDS SKIPPED ", 15, 4), "ok");
}

// Each case puts one damaged record between good ones. The record before it, the empty one and the
// record after it must still be sent unchanged, so a skip neither stops the load nor disturbs its
// neighbours. The semicolon case matters most: ";" ends a command, so that frequency sent as it
// stands would reach the radio as several commands.
TEST_F(MemoryDatabaseTest, ARecordThatMakesNoWellFormedMemoryWriteIsNotSent) {
  struct Case {
    const char* name;
    const char* line;
  };
  const std::string overlong(1 << 20, '0');
  // The case table keeps a bare pointer into this string, so it has to outlive the table and stay
  // unmodified.
  const std::string overlongLine = "0, ,05," + overlong + ",2,0,0,01, ,";
  const Case cases[] = {
      {"a frequency of a megabyte", overlongLine.c_str()},
      {"ten frequency digits", "0, ,05,0001419500,2,0,0,01, ,"},
      {"twelve frequency digits", "0, ,05,000014195000,2,0,0,01, ,"},
      {"a letter among the frequency digits", "0, ,05,0001419500O,2,0,0,01, ,"},
      {"split 2", "2, ,05,00014195000,2,0,0,01, ,"},
      {"a one-digit channel", "0, ,5,00014195000,2,0,0,01, ,"},
      {"a three-digit channel", "0, ,105,00014195000,2,0,0,01, ,"},
      {"a channel of letters", "0, ,ab,00014195000,2,0,0,01, ,"},
      {"mode 0", "0, ,05,00014195000,0,0,0,01, ,"},
      {"mode 7", "0, ,05,00014195000,7,0,0,01, ,"},
      {"lockout 2", "0, ,05,00014195000,2,2,0,01, ,"},
      {"tone flag x", "0, ,05,00014195000,2,0,x,01, ,"},
      {"tone 00", "0, ,05,00014195000,2,0,0,00, ,"},
      {"tone 39", "0, ,05,00014195000,2,0,0,39, ,"},
      {"a one-digit tone", "0, ,05,00014195000,2,0,0,1, ,"},
      {"a field cut off", "0, ,05,00014195000,2,0,0"},
      {"only a channel", ", ,05,,,,,, ,"},
      {"a semicolon in the frequency", "0, ,05,0001;tx;5000,2,0,0,01, ,"},
  };
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files().put("bad.str", fileOfLines({"0, ,04,00007050000,3,0,0,01, ,", c.line, kEmptyRecord,
                                        "1, ,06,00029999990,6,1,1,38, ,tone 38"}));
    loadFromMenu("bad");
    EXPECT_EQ(writes(), (Writes{"MW0 040000705000030001 ;", "MW  ;", "MW1 060002999999061138 ;",
                                "fr0;", kPoll}));
    // A finished load returns to the main display, so the menu must be opened again before the
    // next case.
    type("U");
  }
  // The message says how many were skipped, in the place the load screen leaves free.
  files().put("bad.str", fileOfLines({"0, ,05,000141950,2,0,0,01, ,", kEmptyRecord}));
  type("1");
  nameFile("bad");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 2, 1, " PRESS ANY KEY TO RESUME ", 15, 4), "ok");
  EXPECT_EQ(coloursOfRun(s, 2, 26, 5, 3, 3), "ok");
  // The count is one although the file has two lines: an empty record is sent as "MW  ;" and is
  // not counted as skipped. The 18 characters reach column 48, which leaves nine cyan cells before
  // column 58.
  EXPECT_EQ(textAndColours(s, 2, 31, " 1 RECORD SKIPPED ", 15, 4), "ok");
  EXPECT_EQ(coloursOfRun(s, 2, 49, 9, 3, 3), "ok");
  EXPECT_EQ(textAndColours(s, 2, 58, " bad.str : CLOSED ", 15, 4), "ok");
  type(" ");
  EXPECT_EQ(writes(), (Writes{"MW  ;", "fr0;", kPoll}));
}

TEST_F(MemoryDatabaseTest, ALoadReplacesTheWholeTable) {
  // A long file with notes on channel 50, then a short one: channel 50 is empty afterwards, on
  // the panel and in the file that Modify writes back.
  files().put("long.str", fullMemoryFile({{5, kNetLine},
                                          {50, "0, ,50,00007050000,3,0,0,01, ,Sked with W1AW"}}));
  files().put("short.str",
              fileOfLines({"0, ,00,00003573000,3,0,0,01, ,FT8", "0, ,01,00003575000,1,0,0,01, ,"}));
  openMenu();
  loadFromMenu("long");
  radioReports({.channel = "50", .function = '2'});
  EXPECT_EQ(row(13, 2, 24), "MCHL 50: Sked with W1AW ");

  type("U");
  type("3");
  nameFile("short");
  type(" ");
  type("S");
  // The two-line file is written back at the full 100 lines, with empty records from channel 02
  // on. A table merged with the earlier load would still hold channels 05 and 50 here.
  EXPECT_EQ(linesOf("short.str"),
            crLfLines(fullMemoryFile({{0, "0, ,00,00003573000,3,0,0,01, ,FT8"},
                                      {1, "0, ,01,00003575000,1,0,0,01, ,"}})));
  radioReports({.channel = "50", .function = '2'});
  EXPECT_EQ(row(13), std::string(80, ' ')) << "no notes left from the long file";
  // Channel 00 does have notes, so this proves that the blank row above comes from the missing
  // notes and not from a notes line that has stopped working.
  radioReports({.channel = "00", .function = '2'});
  EXPECT_EQ(row(13, 2, 12), "MCHL 00: FT8");
}

// All lines name channel 05, so the limit is shown to count lines read and not distinct channels:
// 101 and 105 lines both give 100 commands. An empty file sends just "fr0;" and the poll.
TEST_F(MemoryDatabaseTest, ShortAndOverlongFilesAreReadUpToTheHundredthChannel) {
  struct Case {
    int lines;
    int commands;
  };
  const Case cases[] = {{0, 0}, {3, 3}, {100, 100}, {101, 100}, {105, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    files().put("n.str", fileOfLines(std::vector<std::string>(static_cast<std::size_t>(c.lines),
                                                              "0, ,05,00014195000,2,0,0,01, ,")));
    if (c.lines == 0) {
      openMenu();
    } else {
      type("U");
    }
    loadFromMenu("n");
    const Writes w = writes();
    // This must be an ASSERT: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(w.size(), static_cast<std::size_t>(c.commands) + 2);
    for (int k = 0; k < c.commands; ++k) {
      EXPECT_EQ(w[static_cast<std::size_t>(k)], "MW0 050001419500020001 ;");
    }
    EXPECT_EQ(w[w.size() - 2], "fr0;");
    EXPECT_EQ(w.back(), kPoll);
  }
}

// A file holds 100 channels; the count of records skipped is out of those, however many lines
// a damaged file has.
TEST_F(MemoryDatabaseTest, AFileOfRandomBytesHasAtMostAHundredRecordsSkipped) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 bytes(17);
  std::string noise;
  for (int line = 0; line < 150; ++line) {
    for (int i = 0; i < 40; ++i) {
      char c = static_cast<char>(bytes() & 0xFF);
      // A newline among the random bytes would add a line; replacing it keeps the count at exactly
      // 150, well over the 100 that may be reported.
      noise += c == '\n' ? 'x' : c;
    }
    noise += "\r\n";
  }
  files().put("noise.str", noise);
  openMenu();
  type("1");
  nameFile("noise");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 2, 31, " 100 RECORDS SKIPPED ", 15, 4), "ok");
  EXPECT_EQ(textAndColours(s, 2, 58, " noise.str : CLOSED ", 15, 4), "ok");
  EXPECT_EQ(writes(), Writes{}) << "no damaged record is sent";
  type(" ");
  EXPECT_EQ(writes(), (Writes{"fr0;", kPoll}));
}

// Blanks around a field are dropped before it is checked, so " 12" counts as a two-digit channel,
// and a field may be empty where other files have a blank. The second record ends with the file
// instead of a line end and must be sent all the same.
TEST_F(MemoryDatabaseTest, ARecordWithoutLineEndAndBlankPaddedFieldsIsLoaded) {
  files().put("pad.str",
              "  0,  , 12,  00003573000, 3, 1,0,01,,  FT8\r\n0, ,13,00003575000,1,0,0,01, ,");
  openMenu();
  type("1");
  nameFile("pad");
  EXPECT_EQ(writes(), (Writes{"MW0 120000357300031001 ;", "MW0 130000357500010001 ;"}));
  EXPECT_EQ(row(16, 3, 13), "  3.57300 CW ");
  EXPECT_EQ(row(17, 3, 13), "  3.57500 LSB");
}

}  // namespace
}  // namespace quorvan::testing
