// The real program in a real terminal, with a pseudo-terminal standing in for the radio.
#include <gtest/gtest.h>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

// The cell count is part of the match: the expected string, leading blank included, is exactly 22
// characters, so new wording needs a new width too.
bool showsPortQuestion(const TermScreen& s) {
  return s.text(22, 3, 22) == " Which Comport is your";
}
// The port question also shows QUORVAN at column 28, but on row 5, so it is row 12 that tells the
// two screens apart.
bool showsMainDisplay(const TermScreen& s) {
  return s.text(12, 28, 7) == "QUORVAN";
}

TEST(EndToEnd, StartsSendsTheStartBatchAndShowsTheMainDisplay) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()});

  TermScreen s = term.waitFor(showsPortQuestion);
  // waitFor returns the last screen it saw even when time runs out, so the predicate is checked
  // again before any cell is compared.
  ASSERT_TRUE(showsPortQuestion(s)) << s.dump();
  EXPECT_EQ(s.text(5, 27, 8), " QUORVAN");
  EXPECT_EQ(s.colours(5, 27, 8, 11, 0), "ok");
  EXPECT_EQ(s.text(7, 26, 30), "──────────────────────────────");
  EXPECT_EQ(s.colours(7, 26, 30, 7, 0, true), "ok");
  EXPECT_EQ(s.colours(22, 25, 9, 15, 0, true), "ok") << "the blinking \" IF-232C \"";

  term.sendText("1");
  const std::string received = radio.receive(10s, "FL;PT;FS;IF;");
  // The first read returns once the closing FL;PT;FS;IF; has been seen; the further 500 ms picks
  // up whatever follows, so an extra command after the batch fails the comparison.
  EXPECT_EQ(received + radio.receive(500ms), "AI1;AI1;PT;FL;MX;LK;FS;IF;FL;PT;FS;IF;");

  s = term.waitFor(showsMainDisplay);
  ASSERT_TRUE(showsMainDisplay(s)) << s.dump();
  EXPECT_EQ(s.text(1, 1, 3), " ∙ ");
  EXPECT_EQ(s.colours(1, 1, 1, 1, 7), "ok") << "the grey panel";
  EXPECT_EQ(s.colours(12, 1, 80, 15, 1), "ok") << "the blue title bar";
  EXPECT_EQ(s.colours(13, 1, 80, 0, 3), "ok") << "the cyan prompt line";
  EXPECT_EQ(s.text(10, 26, 30), "KENWOOD HF TRANSCEIVER TS-450S");
  EXPECT_EQ(s.text(19, 60, 16), "↑ KEY: TUNING UP");
  EXPECT_EQ(s.text(20, 60, 16), "↓ KEY: TUNING DN");
  EXPECT_EQ(s.text(21, 60, 13), "→ KEY: INC UP");
  EXPECT_EQ(s.text(22, 60, 13), "← KEY: INC DN");
  EXPECT_EQ(s.text(6, 26, 9), "[10   HZ]");

  // The display follows the radio's report.
  radio.send("IF00007050000     +000000000010000080;");
  // The report's 00007050000 is in Hz and the display leaves out the last digit: 7,050,000 Hz
  // reads 7.050.00, padded to ten cells.
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == "  7.050.00"; });
  EXPECT_EQ(s.text(4, 37, 40), "► VFO A  -   7.050.00              LSB  ");
  // Column 72 is where LSB starts in the run checked above: 37 plus 35 cells.
  EXPECT_EQ(s.colours(4, 72, 3, 14, 0), "ok");
  // The first report says which row is in use: the radio is asked for the other two.
  EXPECT_EQ(radio.receive(5s, "FB;"), "MR0 00;FB;");

  // F10 while receiving asks the radio to transmit.
  term.sendKey("F10");
  // Reading on to IF; also takes in the poll that follows tx;, so none of it is left over for the
  // md2; check below.
  EXPECT_EQ(radio.receive(5s, "IF;"), "tx;FL;PT;FS;IF;");

  // F4 then "2" asks for USB.
  term.sendKey("F4");
  s = term.waitFor([](const TermScreen& t) { return t.text(13, 1, 7) == " MODE: "; });
  EXPECT_EQ(s.colours(13, 1, 7, 15, 3), "ok");
  term.sendText("2");
  EXPECT_EQ(radio.receive(5s, "IF;"), "md2;FL;PT;FS;IF;");

  term.sendText("q");
  // The screen is ignored here; waitFor only serves as the polling loop until the program has
  // ended.
  s = term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

TEST(EndToEnd, APortThatCannotBeOpenedShowsThePortErrorScreenWithTheReason) {
  TmuxTerminal term({QUORVAN_BINARY, "--com1", "/dev/quorvan-no-such-device"});
  TermScreen s = term.waitFor(showsPortQuestion);
  ASSERT_TRUE(showsPortQuestion(s)) << s.dump();
  term.sendText("1");
  s = term.waitFor([](const TermScreen& t) {
    return t.text(16, 23, 35) == " Press C to continue or Q to quit. ";
  });
  EXPECT_EQ(s.text(12, 3, 76),
            " An I/O ERROR was detected in trying to initialize the Comport you selected.");
  // Only the row is fixed: the whole of row 19 is searched, so the words around the path may
  // change.
  EXPECT_NE(s.text(19).find("/dev/quorvan-no-such-device"), std::string::npos) << s.dump();

  term.sendText("c");
  s = term.waitFor(showsPortQuestion);
  EXPECT_TRUE(showsPortQuestion(s));
  term.sendText("3");
  term.waitFor([](const TermScreen& t) { return t.text(16, 24, 5) == "Press"; });
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

// A new user who does not know the port can leave the question: the program ends with status 0
// and the shell that started it finds the terminal's settings as they were before.
TEST(EndToEnd, LeavingThePortQuestionGivesTheTerminalBack) {
  struct Case {
    const char* name;
    const char* key;  // by tmux's name
  };
  const Case cases[] = {{"q", "q"}, {"Q", "Q"}, {"Esc", "Escape"}, {"Ctrl-C", "C-c"}};
  // The status is saved directly after the program, since the next command would overwrite $?.
  // stty -g prints all settings as one string, so a plain comparison finds any difference. The
  // closing sleep keeps the pane alive while the result is read.
  const std::string script =
      "before=$(stty -g); " + quoted(QUORVAN_BINARY) +
      " --com1 /dev/null; status=$?; "
      "if [ \"$(stty -g)\" = \"$before\" ]; then same=yes; else same=no; fi; "
      "echo \"program ended: status $status, terminal as before: $same\"; sleep 60";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each key gets a fresh shell and terminal, so settings left by one case cannot affect the
    // next.
    TmuxTerminal term({"/bin/sh", "-c", script});
    TermScreen s = term.waitFor(showsPortQuestion);
    ASSERT_TRUE(showsPortQuestion(s)) << s.dump();
    term.sendKey(c.key);
    const auto ended = [](const TermScreen& t) {
      // The row of the shell's line is not fixed, so all 25 rows of the default terminal size are
      // searched.
      for (int row = 1; row <= 25; ++row) {
        if (t.text(row).find("program ended:") != std::string::npos) return true;
      }
      return false;
    };
    s = term.waitFor(ended);
    EXPECT_NE(s.dump().find("program ended: status 0, terminal as before: yes"), std::string::npos)
        << s.dump();
    EXPECT_EQ(s.dump().find("QUORVAN"), std::string::npos) << "the picture is gone";
  }
}

}  // namespace
}  // namespace quorvan::e2e
