// Alt-S in a real terminal: the shell starts under the banner, in the banner's colours, with its
// prompt at the start of the row below; leaving it brings the MainDisplay back whole, and when
// QUORVAN ends the terminal shows what it showed before it started, without the shell's lines.
#include <gtest/gtest.h>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

TEST(EndToEndShell, TheShellStartsOnTheRowAfterTheBannerInBrightWhiteOnBlack) {
  RadioLine radio;
  TmuxTerminal term(
      {"/usr/bin/env", "SHELL=/bin/sh", "PS1=sh> ", QUORVAN_BINARY, "--com1", radio.slavePath()});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  ASSERT_EQ(s.text(12, 28, 7), "QUORVAN") << s.dump();

  term.sendKey("M-s");
  s = term.waitFor([](const TermScreen& t) { return t.text(3, 1, 3) == "sh>"; });
  EXPECT_EQ(s.text(2), "Enter 'exit' to return to QUORVAN" + std::string(47, ' ')) << s.dump();
  EXPECT_EQ(s.colours(2, 1, 33, 15, 0), "ok");
  EXPECT_EQ(s.text(1), std::string(80, ' '));
  EXPECT_EQ(s.text(3, 1, 4), "sh> ") << "the banner ends its line";

  // The word the banner names is the one the shell takes.
  term.sendText("exit");
  term.sendKey("Enter");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  EXPECT_EQ(s.text(15, 2, 16), "F1:  RCVE SOURCE") << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

// The shell runs on the screen QUORVAN took over (the terminal's alternate screen): the terminal's
// own screen still holds what stood on it before QUORVAN started once QUORVAN has ended, and the
// shell's lines, the banner and the panel are gone with QUORVAN's screen.
TEST(EndToEndShell, AfterQuittingTheTerminalShowsWhatItShowedBeforeAndNoShellLines) {
  RadioLine radio;
  // The terminal shows a line before QUORVAN starts, and one after it has ended; the shell
  // around it waits for a key at each end, so that the terminal stays as QUORVAN left it.
  const std::string command = "printf 'before QUORVAN\\n'; read go; " + quoted(QUORVAN_BINARY) +
                              " --com1 " + quoted(radio.slavePath()) +
                              "; printf 'after QUORVAN'; read done";
  TmuxTerminal term({"/usr/bin/env", "SHELL=/bin/sh", "PS1=sh> ", "/bin/sh", "-c", command});
  TermScreen s =
      term.waitFor([](const TermScreen& t) { return t.text(1, 1, 14) == "before QUORVAN"; });
  ASSERT_EQ(s.text(1, 1, 14), "before QUORVAN") << s.dump();
  term.sendKey("Enter");
  s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  ASSERT_EQ(s.text(22, 4, 5), "Which") << s.dump();
  term.sendText("1");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  ASSERT_EQ(s.text(12, 28, 7), "QUORVAN") << s.dump();

  term.sendKey("M-s");
  s = term.waitFor([](const TermScreen& t) { return t.text(3, 1, 3) == "sh>"; });
  ASSERT_EQ(s.text(3, 1, 3), "sh>") << s.dump();
  term.sendText("echo in-the-shell");
  term.sendKey("Enter");
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 1, 12) == "in-the-shell"; });
  ASSERT_EQ(s.text(4, 1, 12), "in-the-shell") << s.dump();
  term.sendText("exit");
  term.sendKey("Enter");

  // The whole MainDisplay is back, nothing of the shell on it (the terminal may show the
  // repaint in pieces: the wait is for its first row of keys and its last row).
  s = term.waitFor([](const TermScreen& t) {
    return t.text(15, 2, 16) == "F1:  RCVE SOURCE" && t.text(24, 60, 20) == "PAGE DN: NEXT SCREEN";
  });
  EXPECT_EQ(s.text(12, 28, 7), "QUORVAN") << s.dump();
  EXPECT_EQ(s.colours(12, 1, 80, 15, 1), "ok");
  EXPECT_EQ(s.text(10, 26, 30), "KENWOOD HF TRANSCEIVER TS-450S");
  EXPECT_EQ(s.colours(1, 3, 76, 1, 7), "ok") << "the grey panel's top row";
  EXPECT_EQ(s.text(24, 60, 20), "PAGE DN: NEXT SCREEN");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.text(row).find("in-the-shell"), std::string::npos) << "row " << row;
  }

  // Row 2 holds the line end of the key that started QUORVAN; the cursor stood on row 3.
  term.sendText("q");
  s = term.waitFor([](const TermScreen& t) { return t.text(3, 1, 13) == "after QUORVAN"; });
  EXPECT_EQ(s.text(1), "before QUORVAN" + std::string(66, ' ')) << s.dump();
  EXPECT_EQ(s.text(2), std::string(80, ' '));
  EXPECT_EQ(s.text(3), "after QUORVAN" + std::string(67, ' ')) << "where the cursor stood";
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(s.text(row), std::string(80, ' ')) << row;
  EXPECT_EQ(s.colours(1, 1, 80, -1, -1), "ok") << "in the terminal's own colours";
  term.sendKey("Enter");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

// Most users' shell is bash, which reads its own start-up files and sets its own prompt: the
// word the banner names brings the panel back from it too.
TEST(EndToEndShell, TheBannersWordLeavesBash) {
  RadioLine radio;
  TmuxTerminal term(
      {"/usr/bin/env", "SHELL=/bin/bash", QUORVAN_BINARY, "--com1", radio.slavePath()});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  ASSERT_EQ(s.text(12, 28, 7), "QUORVAN") << s.dump();

  term.sendKey("M-s");
  // The prompt, whatever it is, stands on the row below the banner.
  s = term.waitFor([](const TermScreen& t) { return t.text(3) != std::string(80, ' '); });
  const std::string banner = "Enter 'exit' to return to QUORVAN";
  ASSERT_EQ(s.text(2), banner + std::string(47, ' ')) << s.dump();
  ASSERT_NE(s.text(3, 1, 1), " ") << s.dump();

  term.sendText(banner.substr(7, 4));
  term.sendKey("Enter");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  EXPECT_EQ(s.text(15, 2, 16), "F1:  RCVE SOURCE") << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

}  // namespace
}  // namespace quorvan::e2e
