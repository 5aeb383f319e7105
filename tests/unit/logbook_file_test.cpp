// The logbook file: lines as Alt-A appends them (each contact once), the file read back line by
// line, the listing of Alt-D with its almost-full warning, and the file-error screens of both keys.
#include "logbook/logbook_file.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "support/memory_files.hpp"

namespace quorvan::testing {
namespace {

using Fields = std::vector<std::string>;  // each entry as "callsign|frequency|...|notes"
using Writes = std::vector<std::string>;

// Joined with "|" in the order of the file's fields, so one string comparison covers a whole
// entry, and an empty field shows as two bars side by side.
Fields fieldsOf(const std::vector<LogEntry>& entries) {
  Fields out;
  for (const LogEntry& e : entries) {
    out.push_back(e.callsign + "|" + e.frequency + "|" + e.mode + "|" + e.date + "|" + e.time +
                  "|" + e.report + "|" + e.notes);
  }
  return out;
}

// The date and time are fixed to the ones the program stamps in these tests, so lines built here
// and lines appended by Alt-A look alike.
LogEntry entry(std::string call, std::string freq, std::string mode, std::string report,
               std::string notes) {
  LogEntry e;
  e.callsign = std::move(call);
  e.frequency = std::move(freq);
  e.mode = std::move(mode);
  e.date = "03-15-2025";
  e.time = "14:05:09";
  e.report = std::move(report);
  e.notes = std::move(notes);
  return e;
}

// Line k of a logbook of many entries: "K<k>" on 14.200.00 with notes "n<k>".
std::string numberedLine(int k) {
  // For k = 200 the line begins "K200,  14.200.00" and ends "59,n200". The number stands at both
  // ends, so a test can tell that callsign and notes come from the same line.
  return "K" + std::to_string(k) + ",  14.200.00,USB,03-15-2025,14:05:09,59,n" + std::to_string(k) +
         "\r\n";
}
// Numbering starts at 0, so a logbook of 195 entries ends with K194. The listing numbers its
// entries the same way.
std::string numberedLogbook(int entries) {
  std::string text;
  for (int k = 0; k < entries; ++k) text += numberedLine(k);
  return text;
}

// Fields are written as they are, without quoting or trimming. Empty ones leave their commas side
// by side, as in "W1AW,,,", so a reader can still count to the seventh field. Notes of a single
// blank stay a blank.
TEST(LogbookFileText, LinesAreTheSevenFieldsJoinedByCommas) {
  struct Case {
    LogEntry entry;
    const char* line;
  };
  const Case cases[] = {
      {entry("K1ABC", "  7.050.00", "CW", "599", "QTH home  rig ok"),
       "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,QTH home  rig ok\r\n"},
      {entry("DL1XYZ", " 14.195.00", "USB", "59", ""),
       "DL1XYZ, 14.195.00,USB,03-15-2025,14:05:09,59,\r\n"},
      {entry("W1AW", "", "", "5", " "), "W1AW,,,03-15-2025,14:05:09,5, \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logbookLine(c.entry), c.line);
  }
}

// Blanks at the front of a field go, so "  7.050.00" comes back as "7.050.00"; those at the end
// stay, as in "QRP  ". A contact that went through the file is therefore not identical to the one
// that was logged.
TEST(LogbookFileText, ReadingBackLosesOnlyLeadingBlanks) {
  const std::string text =
      "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,\r\n"
      "DL1XYZ, 14.195.00,USB,03-15-2025,14:05:09,59,  QRP  \r\n";
  EXPECT_EQ(fieldsOf(readLogbookEntries(text, 201)),
            (Fields{"K1ABC|7.050.00|CW|03-15-2025|14:05:09|599|",
                    "DL1XYZ|14.195.00|USB|03-15-2025|14:05:09|59|QRP  "}));
}

// The line end, not the count of commas, separates entries. A line with too few fields leaves the
// missing ones empty, one with too many drops the surplus, and neither borrows from or spills into
// the next line.
TEST(LogbookFileText, EachLineIsOneEntryAndBlankLinesAreSkipped) {
  struct Case {
    const char* name;
    std::string text;
    Fields entries;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"only line ends", "\r\n\r\n  \r\n", {}},
      {"blank line between",
       "A,1,CW,03-15-2025,14:05:09,5,x\r\n\r\nB,2,AM,03-15-2025,14:05:09,6,y",
       {"A|1|CW|03-15-2025|14:05:09|5|x", "B|2|AM|03-15-2025|14:05:09|6|y"}},
      {"bare line feeds",
       "A,1,CW,03-15-2025,14:05:09,5,\nB,2,AM,03-15-2025,14:05:09,6,y\n",
       {"A|1|CW|03-15-2025|14:05:09|5|", "B|2|AM|03-15-2025|14:05:09|6|y"}},
      {"a carriage return on its own ends a line",
       "A,1,CW,03-15-2025,14:05:09,5,x\rB,2,AM,03-15-2025,14:05:09,6,y\r\r\n",
       {"A|1|CW|03-15-2025|14:05:09|5|x", "B|2|AM|03-15-2025|14:05:09|6|y"}},
      {"a line cut short is an entry of its own",
       "A,1,CW\r\nB,2,AM,03-15-2025,14:05:09,6,y\r\n",
       {"A|1|CW||||", "B|2|AM|03-15-2025|14:05:09|6|y"}},
      {"text after a seventh field belongs to none",
       "A,1,CW,03-15-2025,14:05:09,5,x,extra,more\r\nB,2,AM,03-15-2025,14:05:09,6,y\r\n",
       {"A|1|CW|03-15-2025|14:05:09|5|x", "B|2|AM|03-15-2025|14:05:09|6|y"}},
      {"a blank line of spaces",
       "A,1,CW,03-15-2025,14:05:09,5,x\r\n   \r\n",
       {"A|1|CW|03-15-2025|14:05:09|5|x"}},
      {"cut short at the end", "A,1,CW,03-15-2025", {"A|1|CW|03-15-2025|||"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fieldsOf(readLogbookEntries(c.text, 201)), c.entries) << c.name;
  }
}

TEST(LogbookFileText, LinesAreNumberedAsAnEditorCountsThem) {
  const std::string text =
      "A,1,CW,03-15-2025,14:05:09,5,\r\n"
      "\r\n"
      "damaged\r\n"
      "B,2,AM,03-15-2025,14:05:09,6,y,z\n"
      "C,3,FM,03-15-2025,14:05:09,7,";
  const std::vector<LogbookLine> lines = readLogbookLines(text);
  ASSERT_EQ(lines.size(), 4u);
  const std::pair<int, std::size_t> expected[] = {{1, 7}, {3, 1}, {4, 8}, {5, 7}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].number, expected[i].first) << i;
    EXPECT_EQ(lines[i].fields, expected[i].second) << i;
  }
  EXPECT_EQ(lines[1].entry.callsign, "damaged");
}

// However the text is cut into pieces (a CR LF split between two reads among them), the lines
// read are those of the whole text.
TEST(LogbookFileText, PiecesOfAnySizeReadAsTheWholeText) {
  // The text mixes CR LF, a lone CR and a lone LF, has blank lines between entries, and ends
  // without a line end, so each piece size cuts through different endings.
  const std::string text =
      "A,1,CW,03-15-2025,14:05:09,5,x\r\n\r\nB,2,AM,03-15-2025,14:05:09,6,y\rC,3\n  \r\n"
      "D,4,FM,03-15-2025,14:05:09,7,z\r\r\nE";
  const auto whole = readLogbookLines(text);
  ASSERT_EQ(whole.size(), 5u);
  // Size 1 splits every CR LF between two calls, and the last size passes the whole text in one
  // call.
  for (std::size_t size = 1; size <= text.size(); ++size) {
    std::vector<LogbookLine> lines;
    LogbookLineReader reader;
    const auto take = [&lines](const LogbookLine& line) { lines.push_back(line); };
    for (std::size_t at = 0; at < text.size(); at += size) reader.add(text.substr(at, size), take);
    // Line E has no line end, so it is handed over only here; without this call the last line
    // would be lost.
    reader.finish(take);
    ASSERT_EQ(lines.size(), whole.size()) << "pieces of " << size;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].number, whole[i].number) << "pieces of " << size;
      EXPECT_EQ(lines[i].fields, whole[i].fields) << "pieces of " << size;
      EXPECT_EQ(lines[i].entry.notes, whole[i].entry.notes) << "pieces of " << size;
    }
  }
  // Agreement between pieces and whole would also hold if both were wrong in the same way, so the
  // whole is checked against fixed numbers. The numbers skip 2, 5 and 7, which are the blank
  // lines.
  const std::pair<int, const char*> numbersAndCalls[] = {
      {1, "A"}, {3, "B"}, {4, "C"}, {6, "D"}, {8, "E"}};
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(whole[i].number, numbersAndCalls[i].first);
    EXPECT_EQ(whole[i].entry.callsign, numbersAndCalls[i].second);
  }
}

// A line longer than any Alt-A writes is read as far as the longest, and marked as cut, so that
// a file without line ends is never held whole in memory.
TEST(LogbookFileText, ALineLongerThanAnyContactIsReadOnlyAsFarAsTheLongest) {
  const std::string longNotes(2 * kLongestLogbookLine, 'n');
  const std::string fits = "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,";
  // Filled up to the limit exactly: this line must come through uncut, while the next one goes
  // beyond it. The subtraction is unsigned, so the limit has to stay larger than the length of
  // fits.
  const std::string longest = fits + std::string(kLongestLogbookLine - fits.size(), 'n');
  const auto lines = readLogbookLines(longest + "\r\n" + fits + longNotes +
                                      "\r\nW1AW,,,03-15-2025,14:05:09,5,\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(lines[0].cut);
  EXPECT_EQ(lines[0].entry.notes.size(), kLongestLogbookLine - fits.size());
  EXPECT_TRUE(lines[1].cut);
  // The cut line keeps its first characters, not its last, so the notes are shortened and the
  // fields before them are whole.
  EXPECT_EQ(lines[1].entry.notes, std::string(kLongestLogbookLine - fits.size(), 'n'));
  EXPECT_FALSE(lines[2].cut);
  // The rest of the cut line is skipped up to its line end: the next entry is number 3, not a
  // fragment of the long notes.
  EXPECT_EQ(lines[2].number, 3);
  EXPECT_EQ(lines[2].entry.callsign, "W1AW");
}

// The second argument caps the entries returned. Of K0 to K204 the first 201 are kept, ending with
// K200.
TEST(LogbookFileText, ReadingStopsAtTheTablesEnd) {
  const std::vector<LogEntry> entries = readLogbookEntries(numberedLogbook(205), 201);
  ASSERT_EQ(entries.size(), 201u);
  EXPECT_EQ(entries.back().callsign, "K200");
}

// The tests reach the logbook from both sides: they put text into the fake files and read it back
// directly, while Alt-A and Alt-D work on the same files through the program.
class LogbookFile : public ProgramTest {
 protected:
  FakeTextFiles& files() { return radio.files(); }
  // Contacts logged after this carry 7.050.00 and CW, which the expected lines below rely on. The
  // writes so far are dropped, so a test sees only those of its own keys.
  void startWithTheRadioOn7050Cw() {
    startOnCom1();
    radioReports({.hz = 7050000, .mode = '3'});
    writes();
  }
  // Answers every page prompt with "C" until the listing ends.
  void continueThroughPages(int pages) {
    // The count must be exact. Once the listing has ended any key returns to the radio display, so
    // one "C" too many would close the page about to be checked.
    for (int p = 0; p < pages; ++p) type("C");
  }
};

// Follows three contacts through four presses of Alt-A: two are added behind the old line, then
// nothing, then only the new third, then nothing again. The text already in the file has to
// survive each time.
TEST_F(LogbookFile, AltAAppendsOnlyTheContactsNotYetAppendedAndShowsNothing) {
  files().put("logbook.lgb", "OLD1,  3.573.00,CW,01-01-2025,00:00:00,599,\r\n");
  startWithTheRadioOn7050Cw();
  logContact("K1ABC", "599", "QTH home, rig ok");
  logContact("DL1XYZ", "57", "");
  writes();
  const Screen before = screen();
  pressScan(scan::kAltA);
  // A successful append gives no sign on the screen; only the poll batch that follows the key is
  // written.
  EXPECT_EQ(screen(), before);
  EXPECT_EQ(writes(), Writes{std::string(cat::kPollBatch)});
  const std::string old = "OLD1,  3.573.00,CW,01-01-2025,00:00:00,599,";
  const std::string k1abc = "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,QTH home  rig ok";
  const std::string dl1xyz = "DL1XYZ,  7.050.00,CW,03-15-2025,14:05:09,57,";
  const std::string g4abc = "G4ABC,  7.050.00,CW,03-15-2025,14:05:09,55,late";
  EXPECT_EQ(crLfLines(*files().text("logbook.lgb")),
            (std::vector<std::string>{old, k1abc, dl1xyz}));

  pressScan(scan::kAltA);
  EXPECT_EQ(crLfLines(*files().text("logbook.lgb")), (std::vector<std::string>{old, k1abc, dl1xyz}))
      << "a second Alt-A has nothing new to add";

  logContact("G4ABC", "55", "late");
  pressScan(scan::kAltA);
  pressScan(scan::kAltA);
  EXPECT_EQ(crLfLines(*files().text("logbook.lgb")),
            (std::vector<std::string>{old, k1abc, dl1xyz, g4abc}));

  // The session log still lists every contact of the run.
  pressScan(scan::kAltV);
  // Being appended does not remove a contact from the session log, so the program has to remember
  // separately which ones are already in the file.
  EXPECT_EQ(row(4, 70, 11), "K1ABC      ");
  EXPECT_EQ(row(6, 70, 11), "DL1XYZ     ");
  EXPECT_EQ(row(8, 70, 11), "G4ABC      ");
  EXPECT_EQ(row(1, 65, 16), " END OF SESSION ");
}

// The file is opened even when there is nothing to add, so it comes into being empty; an existing
// one keeps its text.
TEST_F(LogbookFile, AltAWithNoContactsCreatesAnEmptyFileOrLeavesItAsItWas) {
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltA);
  EXPECT_EQ(files().text("logbook.lgb"), "");
  files().put("logbook.lgb", numberedLogbook(2));
  pressScan(scan::kAltA);
  EXPECT_EQ(files().text("logbook.lgb"), numberedLogbook(2));
}

// Each round makes one step fail, leaves the error screen with Esc, and then checks that the file
// still holds exactly its three lines. The same two contacts stay pending through all rounds.
TEST_F(LogbookFile, AFailingAppendShowsWriteErrorAndAddsNothing) {
  struct Case {
    const char* name;
    FileStep step;
    FailureCode code;
  };
  const Case cases[] = {
      {"disk full", FileStep::Write, FailureCode::DiskFull},
      {"drive not ready", FileStep::Open, FailureCode::DiskNotReady},
      {"device error", FileStep::Write, FailureCode::DeviceIoError},
  };
  files().put("logbook.lgb", numberedLogbook(3));
  startWithTheRadioOn7050Cw();
  logContact("K1ABC", "599", "");
  logContact("DL1XYZ", "57", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int beeps = radio.beeps();
    // Only the next such step fails, so the Alt-A after the loop can succeed without any reset.
    files().failNext(c.step, c.code);
    pressScan(scan::kAltA);
    const std::string text = " WRITE ERROR - PRESS ESC KEY TO RESUME ";
    EXPECT_EQ(textAndColours(screen(), 2, 1, text, 15, 4), "ok");
    // The message fills columns 1 to 39, and the 41 columns from 40 to 80 must be wiped to 3 on 3.
    EXPECT_EQ(coloursOfRun(screen(), 2, 40, 41, 3, 3), "ok");
    EXPECT_EQ(radio.beeps(), beeps + 2);
    // Answers do not paint over the message; other keys do not end it.
    radioReports({.hz = 14195000});
    type("q");
    EXPECT_EQ(textAndColours(screen(), 2, 1, text, 15, 4), "ok");
    type("\x1b");
    EXPECT_EQ(screen(), freshMainDisplay());
    EXPECT_EQ(files().text("logbook.lgb"), numberedLogbook(3));
    radioReports({.hz = 14195000});
    EXPECT_EQ(row(4, 48, 10), " 14.195.00") << "answers are taken again";
  }
  // The contacts were not lost: the next Alt-A that succeeds appends them once.
  pressScan(scan::kAltA);
  // The lines still say 7.050.00 although the radio has since reported 14.195.00: the frequency
  // belongs to the moment of logging, not of appending. Each contact stands once in spite of the
  // three failed attempts.
  EXPECT_EQ(files().text("logbook.lgb"), numberedLogbook(3) +
                                             "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,\r\n" +
                                             "DL1XYZ,  7.050.00,CW,03-15-2025,14:05:09,57,\r\n");
}

// The text may have been written by the time the close fails, so contacts may count as appended
// only after the file has closed without an error.
TEST_F(LogbookFile, AFailureWhenTheFileIsClosedLeavesTheContactsToBeAppended) {
  startWithTheRadioOn7050Cw();
  logContact("K1ABC", "599", "");
  files().failNext(FileStep::Close, FailureCode::DeviceIoError);
  pressScan(scan::kAltA);
  EXPECT_EQ(row(2, 1, 14), " WRITE ERROR -");
  type("\x1b");
  // Emptied so that whatever the failed attempt left in the file plays no part; the contact found
  // below comes from the second Alt-A.
  files().put("logbook.lgb", "");
  pressScan(scan::kAltA);
  EXPECT_EQ(files().text("logbook.lgb"), "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,\r\n");
}

// Unlike Alt-A, Alt-D does not create the file. The error takes the place of the listing, so not
// even the LOGBOOK heading may appear, and Esc leads straight back to the main display.
TEST_F(LogbookFile, AltDWithoutAFileShowsFileNotFoundAndNoListing) {
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltD);
  EXPECT_EQ(
      textAndColours(screen(), 2, 1, " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ", 15, 4),
      "ok");
  EXPECT_NE(row(1, 1, 9), " LOGBOOK ");
  type("\x1b");
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_EQ(writes(), Writes{std::string(cat::kPollBatch)});
}

// Takes one contact through the whole path of logging, appending, reading and listing. The session
// log would show the frequency with its leading blanks; here it starts at column 37 itself.
TEST_F(LogbookFile, ListingShowsTheEntriesAsReadBack) {
  startWithTheRadioOn7050Cw();
  logContact("K1ABC", "599", "QTH home, rig ok");
  pressScan(scan::kAltA);
  pressScan(scan::kAltD);
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 1, 1, " LOGBOOK 200 Entries Max.", 15, 4), "ok");
  EXPECT_EQ(textAndColours(s, 1, 69, " END OF LOG ", 15, 4), "ok");
  struct Item {
    int col;
    const char* text;
    int fg;
  };
  const Item items[] = {{1, " 0 ", 11},       {10, "03-15-2025", 10}, {24, "14:05:09", 14},
                        {37, "7.050.00", 11}, {51, "CW", 10},         {60, "599", 12},
                        {70, "K1ABC", 13}};
  for (const Item& item : items) {
    EXPECT_EQ(textAndColours(s, 4, item.col, item.text, item.fg, 0), "ok") << item.text;
  }
  // The leading blanks of the frequency were lost in the file.
  EXPECT_EQ(row(4, 45, 6), std::string(6, ' '));
  EXPECT_EQ(textAndColours(s, 5, 1, "NOTES: QTH home  rig ok", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 2, 20, "PRESS ANY KEY TO RETURN TO RADIO DISPLAY", 15, 3), "ok");
  type(" ");
  EXPECT_EQ(screen(), freshMainDisplay());
}

// Entry i stands on row 4 + 2i with its notes on the row below, so the six lines take rows 4 to
// 15.
TEST_F(LogbookFile, ADamagedLineSpoilsOnlyItsOwnEntryInTheListing) {
  // A line cut short (a power cut while appending), a line with an empty callsign and one with
  // a comma too many: each spoils its own entry, and the entries after them list as written.
  files().put("logbook.lgb", numberedLine(0) + "K1ABC,  7.05\r\n" + numberedLine(2) +
                                 ",  7.050.00,CW,03-15-2025,14:05:09,59,lost call\r\n" +
                                 "W1AW, 14.200.00,USB,03-15-2025,14:05:09,59,a,b\r\n" +
                                 numberedLine(5));
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltD);
  const Screen s = screen();
  EXPECT_EQ(row(4, 70, 3), "K0 ");
  EXPECT_EQ(row(6, 1, 3), " 1 ");
  EXPECT_EQ(row(6, 37, 4), "7.05");
  // Mode, date, time and report are missing on this line: columns 51 to 69 are blank, and the
  // callsign alone follows at 70, filled up to 11 characters.
  EXPECT_EQ(row(6, 51, 30), std::string(19, ' ') + "K1ABC      ");
  EXPECT_EQ(row(7), "NOTES: " + std::string(73, ' '));
  // The intact entries after the damaged ones, at index 2 and 5. All their columns are checked,
  // since a field that slipped over from the line before would shift every one of them.
  for (const auto& [r, call, notes] : {std::tuple{8, "K2", "n2"}, std::tuple{14, "K5", "n5"}}) {
    EXPECT_EQ(textAndColours(s, r, 10, "03-15-2025", 10, 0), "ok") << call;
    EXPECT_EQ(textAndColours(s, r, 24, "14:05:09", 14, 0), "ok") << call;
    EXPECT_EQ(textAndColours(s, r, 37, "14.200.00", 11, 0), "ok") << call;
    EXPECT_EQ(textAndColours(s, r, 51, "USB", 10, 0), "ok") << call;
    EXPECT_EQ(textAndColours(s, r, 60, "59", 12, 0), "ok") << call;
    EXPECT_EQ(textAndColours(s, r, 70, call, 13, 0), "ok") << call;
    EXPECT_EQ(row(r + 1, 1, 9), std::string("NOTES: ") + notes);
  }
  EXPECT_EQ(row(10, 1, 3), " 3 ");
  EXPECT_EQ(row(10, 70, 11), std::string(11, ' ')) << "an empty callsign does not end the listing";
  EXPECT_EQ(row(11), "NOTES: lost call" + std::string(64, ' '));
  EXPECT_EQ(row(12, 70, 4), "W1AW");
  // Of "a,b" only "a" is left: the comma starts an eighth field, which belongs to no column.
  EXPECT_EQ(row(13), "NOTES: a" + std::string(72, ' '));
  EXPECT_EQ(row(1, 69, 12), " END OF LOG ");
}

// An empty file is not a missing one: the listing opens with its end mark and no entries, instead
// of the FILE NOT FOUND screen.
TEST_F(LogbookFile, AnEmptyFileEndsTheListingAtOnce) {
  files().put("logbook.lgb", "");
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltD);
  EXPECT_EQ(row(1, 69, 12), " END OF LOG ");
  EXPECT_EQ(row(4), std::string(80, ' '));
  EXPECT_EQ(row(2, 20, 40), "PRESS ANY KEY TO RETURN TO RADIO DISPLAY");
}

// Entries are numbered from 0, so a file of 194 ends at 193 and stays without the warning, while
// one of 195 reaches 194 and gets it.
TEST_F(LogbookFile, TheWarningComesRightAfterEntry194) {
  const std::string warning = "CAUTION ! LOGBOOK IS ALMOST FULL";
  struct Case {
    int entries;
    bool warned;
  };
  const Case cases[] = {{194, false}, {195, true}, {201, true}};
  startWithTheRadioOn7050Cw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    files().put("logbook.lgb", numberedLogbook(c.entries));
    pressScan(scan::kAltD);
    // Nine entries fill a page, so 21 answers skip entries 0 to 188 and the page then starts with
    // 189. Entry 194 is the sixth on it, at row 4 + 2 * 5 = 14.
    continueThroughPages(21);
    // The page that lists entries from 189 on.
    EXPECT_EQ(row(4, 1, 5), " 189 ");
    EXPECT_EQ(row(12, 1, 5), " 193 ");
    EXPECT_EQ(row(14, 1, 5), c.entries > 194 ? " 194 " : "     ");
    if (c.warned) {
      EXPECT_EQ(textAndColours(screen(), 1, 30, warning, 31, 0), "ok");
    } else {
      EXPECT_EQ(row(1, 30, 32), std::string(32, ' '));
    }
    if (c.entries == 201) {
      // One more page, starting at 22 * 9 = 198, holds the last three entries on rows 4, 6 and 8.
      type("C");
      EXPECT_EQ(row(4, 1, 5), " 198 ");
      EXPECT_EQ(row(8, 1, 5), " 200 ");
      EXPECT_EQ(row(10), std::string(80, ' '));
      EXPECT_EQ(textAndColours(screen(), 1, 30, warning, 31, 0), "ok") << "it stays";
    }
    EXPECT_EQ(row(1, 69, 12), " END OF LOG ");
    // Back to the radio display, so that the Alt-D of the next round is taken as a command.
    type(" ");
  }
}

// The table ends at entry 200 even though the file goes on to K229; the end mark appears as it
// would for a file of exactly 201.
TEST_F(LogbookFile, MoreThan201EntriesListOnlyTheTable) {
  files().put("logbook.lgb", numberedLogbook(230));
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltD);
  continueThroughPages(22);
  EXPECT_EQ(row(8, 1, 5), " 200 ");
  EXPECT_EQ(row(10), std::string(80, ' '));
  EXPECT_EQ(row(1, 69, 12), " END OF LOG ");
}

// A logbook of any size lists in the same memory and time: the listing reads the entries it
// shows and the rest of the piece of the file they came in, never the whole file.
TEST_F(LogbookFile, ABigLogbookIsReadOnlyAsFarAsTheListingShows) {
  const std::string big = numberedLogbook(20'000);
  files().put("logbook.lgb", big);
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltD);
  continueThroughPages(22);
  EXPECT_EQ(row(8, 1, 5), " 200 ");
  EXPECT_EQ(row(1, 69, 12), " END OF LOG ");
  const std::size_t listed = numberedLogbook(201).size();
  // The lower bound shows that the count works at all: the 201 listed entries cannot have been
  // shown without reading their text.
  EXPECT_GE(files().charactersRead("logbook.lgb"), listed);
  // Up to 64 KiB may be read beyond the last listed entry, since the file is read in pieces and
  // not line by line.
  EXPECT_LE(files().charactersRead("logbook.lgb"), listed + 64 * 1024);
  EXPECT_LT(64 * 1024 + listed, big.size()) << "the file is far bigger than what is read";
}

// The file has more than 194 entries, but the warning depends on how far the listing got, not on
// the size of the file. The abort also clears the entries already shown and puts up the end mark.
TEST_F(LogbookFile, AbortingBefore194ShowsNoWarning) {
  files().put("logbook.lgb", numberedLogbook(200));
  startWithTheRadioOn7050Cw();
  pressScan(scan::kAltD);
  type("a");
  EXPECT_EQ(row(1, 30, 32), std::string(32, ' '));
  EXPECT_EQ(row(1, 69, 12), " END OF LOG ");
  EXPECT_EQ(row(4), std::string(80, ' '));
}

}  // namespace
}  // namespace quorvan::testing
