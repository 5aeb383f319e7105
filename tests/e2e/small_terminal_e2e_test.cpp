// The real program in a real terminal of 80x24, the size most terminal emulators open with:
// rows 1-24 as on 25 rows, and the notice of a silent radio on the spare row 14, where nothing
// stands, instead of the row the terminal does not have. Resizing moves it between the two
// places; a terminal smaller than 80x24 asks to be enlarged.
#include <gtest/gtest.h>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

const std::string kNotice = " NO ANSWER FROM THE RADIO ";

bool noticeOnRow(const TermScreen& s, int row) {
  return s.text(row, 28, 26) == kNotice;
}

TEST(EndToEndSmallTerminal, EightyByTwentyFourShowsThePanelAndTheNoticeOnTheSpareRow) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, "", {80, 24});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  ASSERT_EQ(s.text(22, 3, 22), " Which Comport is your") << s.dump();
  term.sendText("1");
  EXPECT_EQ(radio.receive(10s, "FL;PT;FS;IF;"), "AI1;AI1;PT;FL;MX;LK;FS;IF;FL;PT;FS;IF;");

  // The radio stays silent: after five seconds its notice stands on row 14.
  s = term.waitFor([](const TermScreen& t) { return noticeOnRow(t, 14); }, 15s);
  ASSERT_TRUE(noticeOnRow(s, 14)) << s.dump();
  EXPECT_EQ(s.colours(14, 28, 26, 15, 4), "ok") << "bright white on red";
  EXPECT_EQ(s.text(14, 1, 27), std::string(27, ' '));
  EXPECT_EQ(s.text(14, 54, 27), std::string(27, ' '));
  // Everything else where the 25-row screen has it.
  EXPECT_EQ(s.text(1, 1, 3), " ∙ ");
  EXPECT_EQ(s.colours(1, 1, 1, 1, 7), "ok") << "the grey panel";
  EXPECT_EQ(s.text(10, 26, 30), "KENWOOD HF TRANSCEIVER TS-450S");
  EXPECT_EQ(s.text(12, 28, 7), "QUORVAN");
  EXPECT_EQ(s.colours(12, 1, 80, 15, 1), "ok") << "the blue title bar";
  EXPECT_EQ(s.colours(13, 1, 80, 0, 3), "ok") << "the cyan prompt line";
  EXPECT_EQ(s.text(15, 2, 16), "F1:  RCVE SOURCE");
  EXPECT_EQ(s.text(24, 2, 14), "F10: XMIT/RCVE");
  EXPECT_EQ(s.text(24, 60, 20), "PAGE DN: NEXT SCREEN");

  // Help page 2 and back: the notice stays where it is.
  term.sendKey("PageDown");
  s = term.waitFor([](const TermScreen& t) { return t.text(15, 55, 9) == "ALT-A KEY"; });
  EXPECT_TRUE(noticeOnRow(s, 14)) << s.dump();

  // Enlarged to 25 rows, the screen is the 25-row one: the notice on row 25, row 14 empty.
  term.resize({80, 25});
  s = term.waitFor([](const TermScreen& t) { return noticeOnRow(t, 25); });
  ASSERT_TRUE(noticeOnRow(s, 25)) << s.dump();
  EXPECT_EQ(s.text(14), std::string(80, ' ')) << s.dump();
  term.resize({80, 24});
  s = term.waitFor([](const TermScreen& t) { return noticeOnRow(t, 14); });
  EXPECT_TRUE(noticeOnRow(s, 14)) << s.dump();

  // The radio's next character takes the notice away.
  radio.send("?;");
  s = term.waitFor([](const TermScreen& t) { return !noticeOnRow(t, 14); });
  EXPECT_EQ(s.text(14), std::string(80, ' ')) << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

TEST(EndToEndSmallTerminal, ATerminalSmallerThanEightyByTwentyFourIsAskedToGrow) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()}, "", {80, 23});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(1, 1, 7) == "QUORVAN"; });
  EXPECT_EQ(s.text(1, 1, 80),
            "QUORVAN needs a terminal of at least 80 columns and 24 rows; this one has 80x23.")
      << s.dump();
  EXPECT_EQ(s.text(2, 1, 33), "Please enlarge it (Ctrl-C quits).");
  term.resize({80, 24});
  s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  EXPECT_EQ(s.text(22, 3, 22), " Which Comport is your") << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

}  // namespace
}  // namespace quorvan::e2e
