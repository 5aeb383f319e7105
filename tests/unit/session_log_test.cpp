// Alt-V lists the contacts of the run, nine to a page with a Continue/Abort prompt between
// pages, and returns to the MainDisplay at a key. Contacts are entered as the user enters them
// (Alt-E); the listing is read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "display/main_display.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

// 26 characters at columns 27 to 52. The question mark is checked apart from them, because it has
// a colour of its own.
const std::string kPagePrompt = " (C)ontinue   or   (A)bort";
const std::string kClosingPrompt = "PRESS ANY KEY TO RETURN TO RADIO DISPLAY";

class SessionLog : public ProgramTest {
 protected:
  // Three lines, each ended by Enter, in the order call, report, notes. Empty notes still need
  // their Enter, or the next Alt-E would be typed into an unfinished entry.
  void enterContact(const std::string& call, const std::string& report = "599",
                    const std::string& notes = "") {
    pressScan(scan::kAltE);
    type(call + "\r");
    type(report + "\r");
    type(notes + "\r");
  }
  // Entry n gets the call CALLn, which lets expectPage tell from the number alone which contact
  // belongs on a row.
  void enterContacts(int count) {
    for (int i = 0; i < count; ++i) enterContact("CALL" + std::to_string(i));
  }
  // The entry numbers shown on the page, from row 4 down, and the rows below them blank.
  void expectPage(const Screen& s, int first, int count) {
    for (int i = 0; i < count; ++i) {
      // Two rows an entry, so nine fill rows 4 to 21: entry 0 takes 4 and 5, entry 8 takes 20 and
      // 21.
      const int r = 4 + 2 * i;
      const std::string number = " " + std::to_string(first + i) + " ";
      EXPECT_EQ(textAndColours(s, r, 1, number, 11, 0), "ok") << "entry " << first + i;
      EXPECT_EQ(s.rowText(r, 70, 11), padded("CALL" + std::to_string(first + i), 11));
      EXPECT_EQ(s.rowText(r + 1, 1, 7), "NOTES: ");
    }
    // Starts just below the last entry: row 22 for a full page, row 4 for a count of 0, which
    // checks a cleared page.
    for (int r = 4 + 2 * count; r <= 23; ++r) {
      EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
    }
  }
  // The four checks cover row 2 without a gap: 26 blanks, 26 of text, 4 for the question mark and
  // 24 blanks make 80.
  void expectPagePrompt(const Screen& s) {
    EXPECT_EQ(textAndColours(s, 2, 1, std::string(26, ' '), 3, 3), "ok");
    EXPECT_EQ(textAndColours(s, 2, 27, kPagePrompt, 15, 3), "ok");
    EXPECT_EQ(textAndColours(s, 2, 53, "   ?", 31, 3), "ok");
    EXPECT_EQ(textAndColours(s, 2, 57, std::string(24, ' '), 3, 3), "ok");
  }
  void expectEnd(const Screen& s) {
    EXPECT_EQ(textAndColours(s, 1, 1, " SESSION LOG ", 15, 4), "ok");
    EXPECT_EQ(textAndColours(s, 1, 65, " END OF SESSION ", 15, 4), "ok");
    EXPECT_EQ(textAndColours(s, 2, 20, kClosingPrompt, 15, 3), "ok");
  }
  static std::string padded(std::string text, std::size_t width) {
    // resize() also cuts, so a text longer than the width would lose its end.
    text.resize(width, ' ');
    return text;
  }
  // The MainDisplay as every way back draws it.
  void expectMainDisplay(const Screen& s) {
    // The expected picture is drawn on a fresh screen by the program's own redrawMainDisplay, with
    // no radio values on it. What the radio reported before the listing must therefore be gone.
    Screen expected;
    redrawMainDisplay(expected, "10   HZ");
    EXPECT_EQ(sameMainDisplay(s, expected), "ok");
  }
};

TEST_F(SessionLog, AnEmptyLogShowsTheTitleTheEndAndTheClosingPromptAtOnce) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  writes();
  // Compared as a difference, because the start-up may have beeped already.
  const int beeps = radio.beeps();
  pressScan(scan::kAltV);
  const Screen s = screen();
  expectEnd(s);
  // The title ends at column 13 and the end mark starts at 65, so the 51 cells between them must
  // be black.
  EXPECT_EQ(coloursOfRun(s, 1, 14, 51, 0, 0), "ok") << "row 1 between title and end";
  EXPECT_EQ(textAndColours(s, 2, 1, std::string(19, ' '), 3, 3), "ok");
  EXPECT_EQ(textAndColours(s, 2, 60, std::string(21, ' '), 3, 3), "ok");
  for (int r = 3; r <= 25; ++r) {
    EXPECT_EQ(textAndColours(s, r, 1, std::string(80, ' '), 0, 0), "ok") << "row " << r;
  }
  EXPECT_EQ(radio.beeps(), beeps + 2);
  EXPECT_TRUE(writes().empty()) << "waits for the key";

  // The key that ends the listing is not a command key: "M" sends no S-meter query.
  type("M");
  expectMainDisplay(screen());
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
}

TEST_F(SessionLog, AnEntryTakesADataRowAndANotesRowInItsColours) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  enterContact("W1AW", "599", "QTH Newington");
  pressScan(scan::kAltV);
  const Screen s = screen();
  // The whole row pins the columns; the checks below add each field's colours. The last digit of
  // the frequency is not shown: 7050000 Hz appears as 7.050.00, in steps of 10 Hz.
  EXPECT_EQ(s.rowText(4),
            " 0       03-15-2025    14:05:09       7.050.00    LSB      599       W1AW       ");
  EXPECT_EQ(textAndColours(s, 4, 1, " 0 ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 10, "03-15-2025", 10, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 24, "14:05:09", 14, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 37, "  7.050.00", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 51, "LSB", 10, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 60, "599", 12, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 70, "W1AW", 13, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 1, "NOTES: QTH Newington", 15, 0), "ok");
  // "NOTES: " and the 13 characters typed end at column 20, so the rest of the row is blank.
  EXPECT_EQ(s.rowText(5, 21), std::string(60, ' '));
  EXPECT_EQ(textAndColours(s, 6, 1, std::string(80, ' '), 0, 0), "ok");
  expectEnd(s);
}

TEST_F(SessionLog, ALongCallsignIsCutAtTheRowsEnd) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  enterContact("VP2V/W1ABCDEFGH", "599", "dx");
  pressScan(scan::kAltV);
  const Screen s = screen();
  // From column 70 only 11 characters fit before the row ends, so the last four of this
  // 15-character call are dropped. The two checks below show that they did not wrap onto the notes
  // row or push it down.
  EXPECT_EQ(textAndColours(s, 4, 70, "VP2V/W1ABCD", 13, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 1, "NOTES: dx", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 1, std::string(80, ' '), 0, 0), "ok");
}

struct PagingCase {
  const char* name;
  int entries;
  std::string answers;  // one key per page prompt
  // Pages that carry entries, in order; a cleared page at the end is not counted here but flagged
  // below.
  std::vector<int> pageSizes;
  bool endsOnClearedPage;  // the last page prompt leaves an empty page
};

void PrintTo(const PagingCase& c, std::ostream* out) {
  *out << c.name;
}

class SessionLogPaging : public SessionLog, public ::testing::WithParamInterface<PagingCase> {};

// Walks the pages, answering a prompt where the case has a key for it. Ten entries with "c" give
// page 0 with nine and a prompt, then page 1 with entry 9 and no prompt. Nine entries with "C"
// give one page and its prompt, then a cleared page with the end marks.
TEST_P(SessionLogPaging, ShowsNineEntriesAPageAndAsksBetweenPages) {
  const PagingCase& c = GetParam();
  startOnCom1();
  radioReports({});
  enterContacts(c.entries);
  pressScan(scan::kAltV);
  int first = 0;
  for (std::size_t page = 0; page < c.pageSizes.size(); ++page) {
    const Screen s = screen();
    expectPage(s, first, c.pageSizes[page]);
    first += c.pageSizes[page];
    if (page < c.answers.size()) {
      expectPagePrompt(s);
      const int beeps = radio.beeps();
      type(std::string(1, c.answers[page]));
      // At least two, not exactly: the answer can also bring up the closing prompt, which beeps on
      // its own account.
      EXPECT_GE(radio.beeps(), beeps + 2);
    }
  }
  const Screen s = screen();
  expectEnd(s);
  if (c.endsOnClearedPage) expectPage(s, first, 0);
  type(" ");
  expectMainDisplay(screen());
}

// Eight entries end without a prompt, while nine bring one although nothing is left to show: it
// depends on a full page, not on further entries. An abort leaves the same cleared page and end
// marks as running out.
INSTANTIATE_TEST_SUITE_P(
    Pages, SessionLogPaging,
    ::testing::Values(PagingCase{"One", 1, "", {1}, false}, PagingCase{"Eight", 8, "", {8}, false},
                      PagingCase{"NineThenContinue", 9, "C", {9}, true},
                      PagingCase{"Ten", 10, "c", {9, 1}, false},
                      PagingCase{"Twenty", 20, "CC", {9, 9, 2}, false},
                      PagingCase{"TwentyAbortedAtTheFirstPrompt", 20, "A", {9}, true},
                      PagingCase{"TwentyAbortedAtTheSecondPrompt", 20, "ca", {9, 9}, true}),
    testing_support::CaseNameFromPrint());

TEST_F(SessionLog, ThePagePromptTakesOnlyContinueOrAbort) {
  startOnCom1();
  radioReports({});
  enterContacts(10);
  pressScan(scan::kAltV);
  type("x");
  type("\r");
  type("\x1b");
  pressScan(scan::kF1);
  pressScan(scan::kPageDown);
  // Ignored keys may not move the listing either: page one has to stand complete under its prompt,
  // and "C" then still leads to entry 9.
  const Screen s = screen();
  expectPagePrompt(s);
  expectPage(s, 0, 9);
  type("C");
  expectPage(screen(), 9, 1);
  expectEnd(screen());
}

TEST_F(SessionLog, KeysTypedWhileAPageIsWrittenDoNotAnswerItsPrompts) {
  startOnCom1();
  radioReports({});
  enterContacts(10);
  // The 'A' is queued together with Alt-V, before the prompt exists. Had it been kept, it would
  // have aborted the listing at the first prompt.
  radio.press({KeyCode::extended(scan::kAltV), KeyCode::plain('A')});
  radio.settle();
  expectPagePrompt(screen());
  expectPage(screen(), 0, 9);
  // Had the "x" been kept, it would have ended the listing and the page below would already be
  // gone.
  radio.type("Cx");
  radio.settle();
  // "C" answered the page prompt; "x" came before the closing prompt and was thrown away.
  expectEnd(screen());
  expectPage(screen(), 9, 1);
  type(" ");
  expectMainDisplay(screen());
}

// Twelve entries leave three unlisted at the abort. A position carried over would open the second
// listing at entry 9.
TEST_F(SessionLog, AfterAnAbortTheNextListingStartsFromEntryZero) {
  startOnCom1();
  radioReports({});
  enterContacts(12);
  pressScan(scan::kAltV);
  type("A");
  type(" ");
  pressScan(scan::kAltV);
  expectPage(screen(), 0, 9);
  expectPagePrompt(screen());
}

TEST_F(SessionLog, RadioAnswersNeverPaintOverTheListing) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  enterContacts(2);
  pressScan(scan::kAltV);
  const Screen before = screen();
  // Answers of several kinds, followed by a full status report, arrive while the listing is up;
  // comparing whole screens catches a single painted cell.
  send("MX1;LK1;FS1;FL007009;PT06;");
  radioReports({.hz = 14195000, .mode = '2', .function = '1'});
  EXPECT_TRUE(screen() == before);
  // Nothing is left unread, so the answers are consumed during the listing rather than held back
  // to paint the display later.
  EXPECT_EQ(radio.unreadRadioCharacters(), 0u);
  writes();
  type(" ");
  // What came during the listing is gone; the next poll's answers fill the display again.
  expectMainDisplay(screen());
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
  radioReports({.hz = 14195000, .mode = '2', .function = '1'});
  // Function '1' selects VFO B, whose frequency stands on row 5.
  EXPECT_EQ(row(5, 48, 10), " 14.195.00");
}

// 22 full pages take 198 entries, numbers 0 to 197, and the last page holds 198, 199 and 200.
// Three entries do not fill it, so the end marks follow without another prompt.
TEST_F(SessionLog, AFullTableListsAllTwoHundredAndOneEntriesAndEnds) {
  startOnCom1();
  radioReports({});
  enterContacts(201);
  pressScan(scan::kAltV);
  for (int page = 0; page < 22; ++page) {
    expectPage(screen(), page * 9, 9);
    expectPagePrompt(screen());
    type("C");
  }
  expectPage(screen(), 198, 3);
  expectEnd(screen());
  type(" ");
  expectMainDisplay(screen());
}

}  // namespace
}  // namespace quorvan::testing
