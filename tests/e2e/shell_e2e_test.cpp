// Alt-S in a real terminal: the shell starts under the banner, in the banner's colours, with its
// prompt on the banner's row; leaving it brings the MainDisplay back.
#include <gtest/gtest.h>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

TEST(EndToEndShell, TheShellStartsRightAfterTheBannerInBrightWhiteOnBlack) {
  RadioLine radio;
  TmuxTerminal term(
      {"/usr/bin/env", "SHELL=/bin/sh", "PS1=sh> ", QUORVAN_BINARY, "--com1", radio.slavePath()});
  TermScreen s = term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  ASSERT_EQ(s.text(12, 28, 7), "QUORVAN") << s.dump();

  term.sendKey("M-s");
  s = term.waitFor([](const TermScreen& t) { return t.text(2, 34, 3) == "sh>"; });
  EXPECT_EQ(s.text(2, 1, 37), "Enter 'exit' to return to QUORVANsh> ") << s.dump();
  EXPECT_EQ(s.colours(2, 1, 33, 15, 0), "ok");
  EXPECT_EQ(s.text(1), std::string(80, ' '));
  EXPECT_EQ(s.text(3), std::string(80, ' ')) << "no line end after the banner";

  // The word the banner names is the one the shell takes.
  term.sendText("exit");
  term.sendKey("Enter");
  s = term.waitFor([](const TermScreen& t) { return t.text(12, 28, 7) == "QUORVAN"; });
  EXPECT_EQ(s.text(15, 2, 16), "F1:  RCVE SOURCE") << s.dump();
  term.sendText("q");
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
  // The prompt, whatever it is, follows the banner.
  s = term.waitFor([](const TermScreen& t) { return t.text(2, 34, 47) != std::string(47, ' '); });
  const std::string banner = "Enter 'exit' to return to QUORVAN";
  ASSERT_EQ(s.text(2, 1, 33), banner) << s.dump();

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
