// The memory-file editor: Create and Modify through the keys, the file written read back line by
// line, and nothing sent to the radio while channels are edited.
#include <gtest/gtest.h>

#include "support/memory_files.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;
using Lines = std::vector<std::string>;

const std::string kPoll = std::string(cat::kPollBatch);
// The 71 characters fill columns 1 to 71 of the prompt bar. The blank in front belongs to the
// text, so the checks compare from column 1.
const std::string kCreatePrompt =
    " ENTER MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?";
const std::string kModifyPrompt =
    " MODIFY MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?";

// The helpers only press keys and check nothing, so each one relies on the screen the step before
// it left. After S or Escape at the channel prompt the program is back at the main display, and a
// test has to type D before it can call create() again.
class MemoryEditor : public MemoryDatabaseTest {
 protected:
  // From the menu: Create under a name; ends at the channel prompt.
  void create(const std::string& name) {
    type("2");
    nameFile(name);
  }
  // From the menu: Modify a file; ends at the channel prompt after the load's closing key.
  void modify(const std::string& name) {
    type("3");
    nameFile(name);
    type(" ");
  }
  // At the channel prompt: one channel, answering each of its prompts in turn.
  void edit(const std::string& channel, const std::string& mhz, const std::string& mode,
            const std::string& lockout, const std::string& notes) {
    // The channel, mode and lockout are taken as soon as their digits are typed, while the
    // frequency and notes end with Enter. An extra Enter after the lockout digit would already
    // answer the notes prompt and leave the notes empty.
    type(channel);
    type(mhz + "\r");
    type(mode);
    type(lockout);
    type(notes + "\r");
  }
  // A file of 100 lines as the program writes them.
  static Lines fileLines(const std::map<int, std::string>& filled) {
    // Each of the 100 lines starts as an empty record and the map replaces some by index, which is
    // also the channel number. Keys must lie in 0 to 99, since the index is not checked.
    Lines lines(100, kEmptyRecord);
    for (const auto& [k, line] : filled) lines[static_cast<std::size_t>(k)] = line;
    return lines;
  }
};

TEST_F(MemoryEditor, WorkedExampleNetStr) {
  openMenu();
  create("net");
  edit("05", "14.195", "2", "0", "Sunday, 10 am");
  // A call of writes() returns what was sent since the call before it. That is why the later
  // checks in this test list only the poll and then only the load.
  EXPECT_TRUE(writes().empty()) << "nothing reaches the radio while channels are edited";
  type("S");
  // 14.195 MHz is stored in hertz with eleven digits, 00014195000. The typed comma becomes a
  // blank, hence two blanks after Sunday. Kept as a comma it would be the tenth in the line, and
  // reading the file back would cut the notes there.
  EXPECT_EQ(*files().text("net.str"),
            fullMemoryFile({{5, "0, ,05,00014195000,2,0,0,01, ,Sunday  10 am"}}));
  EXPECT_EQ(files().names(), std::vector<std::string>{"net.str"}) << "no file left behind";
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_EQ(writes(), Writes{kPoll});

  // Loading it sends the channel and an empty record for every other line.
  type("U");
  loadFromMenu("net");
  Writes expected(100, "MW  ;");
  expected[5] = "MW0 050001419500020001 ;";
  expected.push_back("fr0;");
  expected.push_back(kPoll);
  EXPECT_EQ(writes(), expected);
}

TEST_F(MemoryEditor, EveryPromptOfAChannelEditOnThePromptBar) {
  openMenu();
  create("net");
  int beeps = radio.beeps();
  EXPECT_EQ(textAndColours(screen(), 2, 1, kCreatePrompt, 15, 3), "ok");
  // The prompt ends in column 71, so the remaining nine columns, 72 to 80, must be a plain run in
  // the bar's colour.
  EXPECT_EQ(coloursOfRun(screen(), 2, 72, 9, 3, 3), "ok");
  type("0");
  type("5");
  EXPECT_EQ(textAndColours(screen(), 2, 2, "ENTER FREQUENCY (use one decimal pt) :", 15, 3), "ok");
  // Channel 00 stands on row 4 of the map, so row 13 carries the label 09. The editor asks its
  // questions on row 2, so this row is not overwritten.
  EXPECT_EQ(textAndColours(screen(), 13, 1, "09", 14, 0), "ok") << "the map stays on row 13";
  type("7.05\r");
  EXPECT_EQ(row(2, 2, 64), "MODE:  (1) LSB   (2) USB   (3) CW   (4) FM   (5) AM   (6) FSK  ?");
  type("3");
  EXPECT_EQ(textAndColours(screen(), 2, 1, " MEMORY CHANNEL LOCKOUT     (0)   No    (1)   Yes   ?",
                           15, 3),
            "ok");
  // The three wrong keys that follow are ignored without a beep. The two beeps counted further
  // down come with the accepted 1 and the notes prompt.
  beeps = radio.beeps();
  type("2y");
  pressScan(scan::kF1);
  EXPECT_EQ(radio.beeps(), beeps) << "only 0 and 1 answer the lockout";
  type("1");
  EXPECT_EQ(textAndColours(screen(), 2, 1, " NOTES (70 chars max):  ", 15, 3), "ok");
  EXPECT_EQ(radio.beeps(), beeps + 2);
  type("QRP\r");
  // Back at the channel prompt, with the channel in the map.
  EXPECT_EQ(textAndColours(screen(), 2, 1, kCreatePrompt, 15, 3), "ok");
  // Channel 05 stands on row 4 + 5 = 9 of the first map column. The frequency takes ten cells from
  // column 3, the last one blank, so the mode starts at column 13.
  EXPECT_EQ(textAndColours(screen(), 9, 3, "  7.05000 ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 9, 13, "CW ", 12, 0), "ok");
  type("s");
  EXPECT_EQ(linesOf("net.str")[5], "0, ,05,00007050000,3,1,0,01, ,QRP");
}

TEST_F(MemoryEditor, ChannelDigitsIgnoreOtherKeysBetweenThem) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int channel;
  };
  // The colon directly follows 9 in ASCII, so it catches a digit test that reaches one too far.
  // The extended key stands between two digits and must neither count as one nor discard the
  // first.
  const Case cases[] = {
      {"1x2", {KeyCode::plain('1'), KeyCode::plain('x'), KeyCode::plain('2')}, 12},
      {"colon", {KeyCode::plain(':'), KeyCode::plain('9'), KeyCode::plain('0')}, 90},
      {"extended", {KeyCode::plain('0'), KeyCode::extended(scan::kF3), KeyCode::plain('0')}, 0},
      {"enter", {KeyCode::plain('\r'), KeyCode::plain('9'), KeyCode::plain('9')}, 99},
  };
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    create("ch");
    for (const KeyCode& key : c.keys) {
      radio.press(key);
      radio.settle();
    }
    type("1.8\r");
    type("1");
    type("0");
    type(std::string(c.name) + "\r");
    type("S");
    // The casts are needed because '0' plus a number is an int, which a braced list of characters
    // does not accept. Channel 0 gives "00" and channel 90 gives "90".
    const std::string digits{char('0' + c.channel / 10), char('0' + c.channel % 10)};
    // Edits stay in the table for the run, so ch.str also holds the channels of earlier cases.
    // Comparing just this case's line keeps the cases apart.
    EXPECT_EQ(linesOf("ch.str")[static_cast<std::size_t>(c.channel)],
              "0, ," + digits + ",00001800000,1,0,0,01, ," + c.name);
    type("D");
  }
}

TEST_F(MemoryEditor, EditingAgainReplacesEveryFieldAndNotesAreCutAndFreedOfCommas) {
  struct Case {
    const char* notes;
    const char* stored;
  };
  const std::string seventy(70, 'n');
  const Case cases[] = {
      {"a,b", "a b"},
      {",,,", "   "},
      {"", ""},
  };
  openMenu();
  create("twice");
  // Mode, lockout and notes all differ from those of the edits that follow, and these notes are
  // longer, so anything left over from the first edit would show in the line.
  edit("33", "21.074", "2", "1", "first notes, long ones");
  for (const Case& c : cases) {
    edit("33", "28.5", "4", "0", c.notes);
    type("S");
    EXPECT_EQ(linesOf("twice.str")[33], std::string("0, ,33,00028500000,4,0,0,01, ,") + c.stored);
    type("D");
    // Opens the editor again for the next edit. After the last case this also leaves the channel
    // prompt ready for the edit of channel 34.
    create("twice");
  }
  // 73 characters are typed and the first 70 are stored, so xyz is lost.
  edit("34", "3.5", "1", "0", seventy + "xyz");
  type("S");
  EXPECT_EQ(linesOf("twice.str")[34], "0, ,34,00003500000,1,0,0,01, ," + seventy);
}

TEST_F(MemoryEditor, AFrequencyThatGivesNoDigitsIsAskedForAgain) {
  openMenu();
  radioReports({.hz = 7050000});  // dropped: the radio's frequency is never stored
  create("again");
  type("42");
  for (const char* unusable : {"144\r", "0.05\r", "\r"}) {
    // The mode is still asked after an unusable frequency, and only then does the frequency prompt
    // return. Without the mode digit the next frequency would be typed at the mode prompt. The 2
    // is dropped: the stored line has the mode 3 typed last.
    type(unusable);
    type("2");
    EXPECT_EQ(row(2, 2, 38), "ENTER FREQUENCY (use one decimal pt) :") << unusable;
  }
  type("10.1\r");
  type("3");
  type("0");
  type("\r");
  type("S");
  EXPECT_EQ(linesOf("again.str")[42], "0, ,42,00010100000,3,0,0,01, ,");
}

TEST_F(MemoryEditor, EscapeLeavesWithoutWritingAndTheEditsStayForTheRun) {
  openMenu();
  create("lost");
  edit("07", "7.074", "2", "0", "FT8");
  type("\x1b");
  EXPECT_EQ(files().text("lost.str"), std::nullopt);
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_EQ(writes(), Writes{kPoll});

  // Escape at the confirmation ends Create at once.
  type("D");
  // These keys are typed singly because create() would go on to the channel prompt, past the
  // confirmation where Escape is wanted here.
  type("2");
  type("kept\r");
  type("\x1b");
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_TRUE(files().names().empty());

  // The edit is still in the table: a later Create writes it.
  type("D");
  create("kept");
  type("S");
  EXPECT_EQ(linesOf("kept.str"), fileLines({{7, "0, ,07,00007074000,2,0,0,01, ,FT8"}}));
}

TEST_F(MemoryEditor, CreateAfterALoadWritesTheLoadedChannelsUnderTheNewName) {
  // The third record has split on, the tone flag set and tone 12, while a channel edited here gets
  // 0, 0 and 01 in those fields. Finding it unchanged in the copy shows that loaded channels pass
  // through whole.
  files().put("club.str",
              fileOfLines({"0, ,00,00003573000,3,0,0,01, ,FT8", "0, ,01,00007074000,2,1,0,01, ,",
                           "1, ,02,00014074000,2,0,1,12, ,split with tone"}));
  openMenu();
  loadFromMenu("club");
  type("D");
  create("copy");
  // The entry after the last one loaded is shown first: here it is empty.
  EXPECT_EQ(row(7, 3, 13), std::string(13, ' '));
  edit("50", "50.1", "2", "0", "six");
  type("S");
  EXPECT_EQ(linesOf("copy.str"), fileLines({{0, "0, ,00,00003573000,3,0,0,01, ,FT8"},
                                            {1, "0, ,01,00007074000,2,1,0,01, ,"},
                                            {2, "1, ,02,00014074000,2,0,1,12, ,split with tone"},
                                            {50, "0, ,50,00050100000,2,0,0,01, ,six"}}));
  // A save writes 100 lines, so a count of three shows that club.str was not written again.
  EXPECT_EQ(linesOf("club.str").size(), 3u) << "the loaded file is untouched";
}

TEST_F(MemoryEditor, CreateShowsTheLastEditedChannelFirst) {
  openMenu();
  create("first");
  edit("64", "14.3", "2", "0", "");
  type("\x1b");
  type("D");
  create("second");
  // Channel 64 is in the map column for 60 to 79, at screen column 50, on row 4 + 4 = 8. Its edit
  // was left with Escape, so the value comes from the table and not from a file. Row 9 below would
  // be channel 65.
  EXPECT_EQ(textAndColours(screen(), 8, 50, " 14.30000 ", 11, 0), "ok");
  EXPECT_EQ(row(9, 50, 13), std::string(13, ' ')) << "only that one";
}

TEST_F(MemoryEditor, ModifyLoadsIntoTheRadioThenWritesBackOneHundredLines) {
  files().put("three.str",
              fileOfLines({"0, ,00,00003573000,3,0,0,01, ,", "0, ,01,00007074000,2,0,0,01, ,",
                           "0, ,02,00014074000,2,0,0,01, ,"}));
  openMenu();
  modify("three");
  // The load sends one command for each line the file has, three here, and then fr0;. No poll
  // follows yet, because the editor stays open until S.
  EXPECT_EQ(writes(), (Writes{"MW0 000000357300030001 ;", "MW0 010000707400020001 ;",
                              "MW0 020001407400020001 ;", "fr0;"}));
  EXPECT_EQ(textAndColours(screen(), 2, 1, kModifyPrompt, 15, 3), "ok");
  edit("01", "7.1", "1", "1", "changed");
  type("S");
  EXPECT_EQ(linesOf("three.str"), fileLines({{0, "0, ,00,00003573000,3,0,0,01, ,"},
                                             {1, "0, ,01,00007100000,1,1,0,01, ,changed"},
                                             {2, "0, ,02,00014074000,2,0,0,01, ,"}}));
  EXPECT_EQ(writes(), Writes{kPoll}) << "the edit reaches the radio only with the next load";
}

TEST_F(MemoryEditor, ModifyOfAMissingFileAsksForTheNameAgainAndGoesOn) {
  files().put("real.str", fullMemoryFile({{9, "0, ,09,00001840000,1,0,0,01, ,"}}));
  openMenu();
  // modify() cannot be used here, since its closing blank belongs to a successful load. Escape at
  // the error returns to the name prompt and does not leave Modify.
  type("3");
  nameFile("typo");
  EXPECT_EQ(row(2, 1, 48), " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ");
  type("\x1b");
  nameFile("real");
  type(" ");
  EXPECT_EQ(textAndColours(screen(), 2, 1, kModifyPrompt, 15, 3), "ok");
  edit("10", "1.842", "1", "0", "");
  type("s");
  EXPECT_EQ(linesOf("real.str"), fileLines({{9, "0, ,09,00001840000,1,0,0,01, ,"},
                                            {10, "0, ,10,00001842000,1,0,0,01, ,"}}));
  EXPECT_EQ(files().text("typo.str"), std::nullopt);
}

}  // namespace
}  // namespace quorvan::testing
