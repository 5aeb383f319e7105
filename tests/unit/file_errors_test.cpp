// Failures while memory files are read or written: the FILE NOT FOUND and WRITE ERROR screens,
// where the program goes on after them, and that a failed save never costs the old file. Also
// the routing of the other kinds of failure.
#include <gtest/gtest.h>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/route_error.hpp"
#include "support/memory_files.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;

const std::string kFileNotFound = " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ";
const std::string kWriteError = " WRITE ERROR - PRESS ESC KEY TO RESUME ";
const std::string kNamePrompt = " FILENAME  ( .str extension will be appended ) ? ";
// Has an entry of its own on channel 3, so the comparison after a failed save would notice a file
// rewritten from the edits, which are made on channel 5.
const std::string kOldFile = fullMemoryFile({{3, "0, ,03,00003700000,1,0,0,01, ,old"}});

class FileErrors : public MemoryDatabaseTest {
 protected:
  // The red line on row 2 and the plain cyan rest of the row.
  void expectErrorLine(const std::string& text) {
    EXPECT_EQ(textAndColours(screen(), 2, 1, text, 15, 4), "ok");
    // The write error text has 39 characters, so this run starts at column 40 and is 80 - 39 = 41
    // cells long. Cyan on cyan hides whatever character stands there, so colours are enough to
    // check.
    EXPECT_EQ(coloursOfRun(screen(), 2, static_cast<int>(text.size()) + 1,
                           80 - static_cast<int>(text.size()), 3, 3),
              "ok");
  }
  // Keys other than ESC change nothing and sound nothing.
  void expectOnlyEscapeEnds() {
    const Screen shown = screen();
    const int beeps = radio.beeps();
    pressScan(scan::kF1);
    type("\r");
    type("x\x1b");  // an ESC typed ahead behind another key is thrown away

    EXPECT_EQ(screen(), shown);
    EXPECT_EQ(radio.beeps(), beeps);
  }
  // The menu on rows 14 to 24.
  void expectMenu() {
    // Two entries and the empty top row stand for the whole menu; an error line or a prompt left
    // on row 2 is for the tests to check.
    EXPECT_EQ(textAndColours(screen(), 18, 28, "(1) Load Memory File", 7, 0), "ok");
    EXPECT_EQ(textAndColours(screen(), 21, 28, "(4) Return", 7, 0), "ok");
    EXPECT_EQ(row(14), std::string(80, ' '));
  }
};

TEST_F(FileErrors, AMissingFileShowsFileNotFoundThenTheNameIsAskedAgain) {
  openMenu();
  type("1");
  const int beeps = radio.beeps();
  nameFile("nothere");
  expectErrorLine(kFileNotFound);
  // Counted from before the name was typed, so the sounds of the confirmation are part of the sum.
  // The keys pressed after this must leave it at four.
  EXPECT_EQ(radio.beeps(), beeps + 2 + 2) << "the confirmation's two, then the screen's two";
  radio.type("x\r");
  radio.settle();
  const Screen shown = screen();
  radio.pressScan(scan::kF1);
  radio.settle();
  EXPECT_EQ(screen(), shown);
  EXPECT_EQ(radio.beeps(), beeps + 4);

  type("\x1b");
  EXPECT_EQ(textAndColours(screen(), 2, 1, kNamePrompt, 15, 3), "ok");
  EXPECT_EQ(row(1, 1, 16), " DATABASE FILE: ");
  EXPECT_TRUE(writes().empty());
  // ESC at the confirmation now goes back to the MainDisplay.
  type("again\r");
  // The missing file leaves no state behind: one ESC leads out, and the single poll that follows
  // shows that nothing of a load reached the radio.
  type("\x1b");
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_EQ(writes(), Writes{std::string(cat::kPollBatch)});
}

TEST_F(FileErrors, AFileThatCannotBeReadShowsWriteErrorThenTheMenuUnderTheFileScreen) {
  struct Case {
    const char* name;
    FileStep step;
    FailureCode code;
    // A failure at opening or reading comes before anything is sent. At closing, the 100 commands
    // have already gone out, and the failure does not call them back.
    std::size_t commandsSent;
  };
  const Case cases[] = {
      {"drive not ready at opening", FileStep::Open, FailureCode::DiskNotReady, 0},
      {"device error at opening", FileStep::Open, FailureCode::DeviceIoError, 0},
      {"device error while reading", FileStep::Read, FailureCode::DeviceIoError, 0},
      {"disk full at closing", FileStep::Close, FailureCode::DiskFull, 100},
  };
  files().put("net.str", kOldFile);
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type("1");
    // Set after the menu key and before the name, so the failure meets the load that this name
    // starts.
    files().failNext(c.step, c.code);
    const int beeps = radio.beeps();
    nameFile("net");
    expectErrorLine(kWriteError);
    EXPECT_EQ(radio.beeps(), beeps + 2 + 2);
    EXPECT_EQ(writes().size(), c.commandsSent) << "no fr0; after a failed load";
    expectOnlyEscapeEnds();

    type("\x1b");
    expectMenu();
    EXPECT_EQ(textAndColours(screen(), 1, 1, " DATABASE FILE: net.str ", 15, 1), "ok");
    EXPECT_EQ(textAndColours(screen(), 2, 1, std::string(80, ' '), 3, 3), "ok");
    EXPECT_EQ(row(4, 1, 2), "00") << "rows 1 to 13 keep the file screen";
    EXPECT_TRUE(writes().empty());
    type("4");
    EXPECT_EQ(screen(), freshMainDisplay());
    // Throws away what was sent on returning to the MainDisplay, so the next case counts its own
    // commands from zero. The "U" then opens the menu that the top of the loop expects.
    writes();
    type("U");
  }
}

// Each round edits channel 5 of the old file, fails to save it, and then saves under another name
// without typing the edits again.
TEST_F(FileErrors, AFailedSaveKeepsTheOldFileAndTheEditsForAnotherName) {
  struct Case {
    const char* name;
    FileStep step;
    FailureCode code;
  };
  const Case cases[] = {
      {"drive not ready", FileStep::Open, FailureCode::DiskNotReady},
      {"disk full", FileStep::Write, FailureCode::DiskFull},
      {"disk full when the last of it is flushed", FileStep::Close, FailureCode::DiskFull},
      {"device error when the new file takes the name", FileStep::Rename,
       FailureCode::DeviceIoError},
  };
  files().put("net.str", kOldFile);
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type("2");
    nameFile("net");
    type("05");
    type("14.195\r");
    type("2");
    type("0");
    // The case's name serves as the notes text, so the line found in the saved file must come from
    // this round's edits and not from an earlier one.
    type(std::string(c.name) + "\r");
    // Has to come after nameFile("net"), which loads the old file: set earlier, the open failure
    // would hit that load instead of the save.
    files().failNext(c.step, c.code);
    type("S");
    expectErrorLine(kWriteError);
    type("\x1b");
    expectMenu();
    EXPECT_EQ(files().text("net.str"), kOldFile);
    // This must hold even when the rename fails, at which point the new file has been written in
    // full under another name.
    EXPECT_EQ(files().names(), std::vector<std::string>{"net.str"}) << "no half-written file";

    type("2");
    nameFile("saved");
    type("S");
    // Lines count from channel 00, so index 5 is channel 05. The typed 14.195 MHz is stored as
    // 00014195000, in hertz over eleven digits.
    EXPECT_EQ(linesOf("saved.str")[5], "0, ,05,00014195000,2,0,0,01, ," + std::string(c.name));
    EXPECT_EQ(sameMainDisplay(screen(), freshMainDisplay()), "ok");
    // Without this the next round's list of names would hold two files and its check for leftovers
    // would fail.
    files().remove("saved.str");
    type("U");
  }
}

TEST_F(FileErrors, ARadioThatHoldsOffClearToSendDuringALoadGetsThePortErrorScreen) {
  files().put("net.str", kOldFile);
  openMenu();
  type("1");
  type("net\r");
  // Held off before the "Y" that starts the load, so the first command already finds the radio not
  // ready to take it.
  radio.setClearToSend(false);
  type("Y");
  EXPECT_EQ(row(12, 3, 74),
            " An I/O ERROR was detected: the link to the Comport you selected was lost.");
  EXPECT_EQ(row(16, 23, 35), " Press C to continue or Q to quit. ");
}

// A failure of no kind the routing knows, raised while a prompt stands on row 13.
TEST(FailureRouting, AnyOtherFailureClearsThePromptLineAndPutsTheCursorThere) {
  FakePlatform platform;
  Context ctx(platform);
  ctx.state().routeErrorInForce = true;
  redrawMainDisplay(ctx.screen(), "10   HZ");
  // Leaves a half-typed prompt and other colours on purpose, so the cleared row and the colours 15
  // on 3 checked below must come from routeError.
  ctx.screen().writeAt(13, 2, 15, 3, "ENTER VFO:A FREQUENCY (use one decimal pt) :   14.2");
  ctx.screen().setColours(7, 0);

  routeError(ctx, Failure(FailureCode::Other, "something else"));

  EXPECT_EQ(textAndColours(ctx.screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_EQ(ctx.screen().cursor(), (Position{13, 2}));
  EXPECT_EQ(ctx.screen().colours(), (Colours{15, 3}));
  // Nothing may be sent to the radio for such a failure, neither a command nor a poll.
  EXPECT_TRUE(platform.radioReceived().empty());
}

}  // namespace
}  // namespace quorvan::testing
