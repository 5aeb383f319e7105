// The link watched, with the real binary in a real terminal: a radio that does not answer gets
// the notice on row 25 after five seconds and the program sleeps meanwhile; the next character
// takes the notice away; a line that hangs up shows the port error screen without a key.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

const std::string kNotice = " NO ANSWER FROM THE RADIO ";

bool showsNotice(const TermScreen& s) {
  return s.text(25, 28, 26) == kNotice;
}

// User and system time of a process so far, in clock ticks.
long cpuTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

TEST(EndToEndLink, ASilentRadioGetsTheNoticeTheProgramSleepsAndAnAnswerTakesItAway) {
  RadioLine radio;
  TmuxTerminal term({QUORVAN_BINARY, "--com1", radio.slavePath()});
  term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  radio.receive(10s, "FL;PT;FS;IF;");
  const auto asked = std::chrono::steady_clock::now();

  TermScreen s = term.waitFor(showsNotice, 10s);
  const auto shownAfter = std::chrono::steady_clock::now() - asked;
  ASSERT_TRUE(showsNotice(s)) << s.dump();
  EXPECT_GE(shownAfter, 4500ms);
  EXPECT_EQ(s.colours(25, 28, 26, 15, 4), "ok") << "bright white on red";
  EXPECT_EQ(s.text(12, 28, 7), "QUORVAN") << "on the MainDisplay";

  const int pid = term.programPid(QUORVAN_BINARY);
  const long before = cpuTicks(pid);
  std::this_thread::sleep_for(1500ms);
  EXPECT_LE(cpuTicks(pid) - before, 3) << "an idle program with a silent radio sleeps";

  radio.send("?;");
  s = term.waitFor([](const TermScreen& t) { return !showsNotice(t); });
  EXPECT_EQ(s.text(25), std::string(80, ' '));
  term.sendText("q");
}

TEST(EndToEndLink, ALineThatHangsUpShowsThePortErrorScreenWithoutAKey) {
  RadioLine radio;
  const std::string device = radio.slavePath();
  TmuxTerminal term({QUORVAN_BINARY, "--com1", device});
  term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  radio.receive(10s, "FL;PT;FS;IF;");
  radio.send("IF00007050000     +000000000010000080;");
  term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == "  7.050.00"; });

  radio.hangUp();
  const TermScreen s = term.waitFor(
      [](const TermScreen& t) {
        return t.text(16, 23, 35) == " Press C to continue or Q to quit. ";
      },
      5s);
  ASSERT_EQ(s.text(16, 23, 35), " Press C to continue or Q to quit. ") << s.dump();
  EXPECT_EQ(s.text(12, 3, 74),
            " An I/O ERROR was detected: the link to the Comport you selected was lost.");
  EXPECT_EQ(s.colours(12, 3, 74, 15, 0), "ok");
  EXPECT_NE((s.text(19) + s.text(20)).find("hung up"), std::string::npos) << s.dump();
  term.sendText("q");
  term.waitFor([&](const TermScreen&) { return term.paneDead(); });
  EXPECT_TRUE(term.paneDead());
}

}  // namespace
}  // namespace quorvan::e2e
