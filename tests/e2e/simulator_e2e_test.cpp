// The real program in a real terminal against the standalone simulated radio.
#include <gtest/gtest.h>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

TEST(EndToEndWithSimulator, ShowsTheSimulatedRadioAndFollowsItsFrontPanel) {
  BackgroundProcess sim({TS450_SIM_BINARY, "--delay", "0", "--panel"});
  const std::string device = sim.readLine();
  ASSERT_FALSE(device.empty());
  TmuxTerminal term({QUORVAN_BINARY, "--com1", device});
  term.waitFor([](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
  term.sendText("1");

  // The answers to the start batch bring VFO A's frequency onto row 4.
  TermScreen s =
      term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
  ASSERT_EQ(s.text(4, 37, 40), "► VFO A  -  14.195.00              USB  ") << s.dump();
  EXPECT_EQ(s.colours(4, 72, 3, 10, 0), "ok");
  EXPECT_EQ(s.text(8, 5, 4), "RCVE");

  // A change made on the radio itself reaches the display by auto-information.
  sim.writeInput("a 7.050\n");
  EXPECT_EQ(sim.readLine(), "VFO A 7050000 Hz");
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == "  7.050.00"; });
  EXPECT_EQ(s.text(4, 48, 10), "  7.050.00") << s.dump();

  // Up tunes VFO A by the step in the brackets: 10 Hz, then 1 kHz after two Right presses.
  term.sendKey("Up");
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == "  7.050.01"; });
  EXPECT_EQ(s.text(4, 48, 10), "  7.050.01") << s.dump();
  // A key typed while the one before is handled is dropped, so wait for each step to show.
  term.sendKey("Right");
  term.waitFor([](const TermScreen& t) { return t.text(6, 26, 9) == "[100  HZ]"; });
  term.sendKey("Right");
  s = term.waitFor([](const TermScreen& t) { return t.text(6, 26, 9) == "[1   KHZ]"; });
  EXPECT_EQ(s.text(6, 26, 9), "[1   KHZ]");
  term.sendKey("Down");
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == "  7.049.01"; });
  EXPECT_EQ(s.text(4, 48, 10), "  7.049.01") << s.dump();

  // F10 puts the radio into transmit, and the panel says so.
  term.sendKey("F10");
  s = term.waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "XMIT"; });
  EXPECT_EQ(s.text(8, 5, 4), "XMIT") << s.dump();
  EXPECT_EQ(s.colours(8, 5, 4, 12, 0), "ok");
  term.sendKey("F10");
  s = term.waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "RCVE"; });
  EXPECT_EQ(s.colours(8, 5, 4, 10, 0), "ok");

  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

// F5, X, I, L switch RIT, XIT, AIP and lock on, and the same keys again switch them off: each
// key goes by what the radio reports of its own function.
TEST(EndToEndWithSimulator, EachToggleKeySwitchesItsOwnFunction) {
  BackgroundProcess sim({TS450_SIM_BINARY, "--delay", "0"});
  const std::string device = sim.readLine();
  ASSERT_FALSE(device.empty());
  TmuxTerminal term({QUORVAN_BINARY, "--com1", device});
  term.waitFor([](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
  term.sendText("1");
  TermScreen s =
      term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
  ASSERT_EQ(s.text(4, 48, 10), " 14.195.00") << s.dump();

  struct Turn {
    const char* key;   // by tmux's name
    const char* rit;   // row 3, column 62
    const char* xit;   // row 3, column 67
    const char* aip;   // row 8, column 13
    const char* lock;  // row 8, column 44
  };
  const Turn turns[] = {
      {"F5", "RIT", "   ", "   ", "      "}, {"x", "RIT", "XIT", "   ", "      "},
      {"i", "RIT", "XIT", "AIP", "      "},  {"l", "RIT", "XIT", "AIP", "F.LOCK"},
      {"F5", "   ", "XIT", "AIP", "F.LOCK"}, {"x", "   ", "   ", "AIP", "F.LOCK"},
      {"i", "   ", "   ", "   ", "F.LOCK"},  {"l", "   ", "   ", "   ", "      "},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(std::string(turn.key) + " then " + turn.rit + turn.xit + turn.aip + turn.lock);
    term.sendKey(turn.key);
    const auto shows = [&](const TermScreen& t) {
      return t.text(3, 62, 3) == turn.rit && t.text(3, 67, 3) == turn.xit &&
             t.text(8, 13, 3) == turn.aip && t.text(8, 44, 6) == turn.lock;
    };
    s = term.waitFor(shows);
    ASSERT_TRUE(shows(s)) << s.dump();
  }
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

}  // namespace
}  // namespace quorvan::e2e

namespace quorvan::e2e {
namespace {

TEST(EndToEndWithSimulator, TheBuiltInRadioAnswersOnEitherPort) {
  for (const char* port : {"1", "2"}) {
    TmuxTerminal term({QUORVAN_BINARY, "--simulator"});
    term.waitFor([](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
    term.sendText(port);
    const TermScreen s =
        term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
    EXPECT_EQ(s.text(4, 37, 40), "► VFO A  -  14.195.00              USB  ")
        << "COM" << port << "\n"
        << s.dump();
    term.sendText("q");
    term.waitFor([&](const TermScreen&) { return term.paneDead(); });
    EXPECT_TRUE(term.paneDead());
  }
}

}  // namespace
}  // namespace quorvan::e2e
