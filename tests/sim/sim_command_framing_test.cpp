// How received bytes become commands: either letter case, several commands in one write, a
// command split anywhere across writes, and garbage that never stops the radio answering.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "radio_talk.hpp"
#include "sim/cat_answers.hpp"
#include "sim/command_framer.hpp"

namespace quorvan::sim {
namespace {

using testing::kStart;
using testing::talk;

// Checks how a stream of bytes is cut into commands, through the whole radio and on CommandFramer
// alone. A command ends at its semicolon and not at the end of a write, so bytes without one stay
// pending for the next call. Tests that feed garbage therefore send a semicolon first, and then a
// query to show that the radio still answers.
TEST(SimCommandFraming, LowerCaseCommandsGetUpperCaseAnswers) {
  struct Case {
    const char* sent;
    const char* answered;
  };
  const std::vector<Case> cases = {
      {"id;", "ID010;"},
      {"fa;", "FA00014195000;"},
      {"md2;md;", "MD2;"},
      {"fr0;fr;", "FR0;"},
      {"mc 05;mc;", "MC 05;"},
      {"Fa00007074000;fA;", "FA00007074000;"},
      {"mr0 05;", "MR0 050001419500020008 ;"},
      {"tx;if;", "IF00014195000     +000000000120000080;"},
      {"ai1;fb00003500000;", "IF00014195000     +000000000020000080;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    SimulatedRadio radio;
    EXPECT_EQ(talk(radio, c.sent), c.answered);
  }
}

TEST(SimCommandFraming, SeveralCommandsInOneWriteAnswerInOrder) {
  SimulatedRadio radio;
  // Compares the list instead of joined text, which would hide where one answer ends and the next
  // begins.
  EXPECT_EQ(radio.receive("ID;FA;FB;MC;", kStart),
            (SimulatedRadio::Answers{"ID010;", "FA00014195000;", "FB00007050000;", "MC 00;"}));
}

TEST(SimCommandFraming, CommandSplitByteByByteAnswersAsWhole) {
  const std::string bytes = "ID;fa00007074000;FA;MR0 05;AI1;MD3;IF;";
  SimulatedRadio whole;
  const std::string expected = talk(whole, bytes);
  SimulatedRadio pieces;
  std::string answered;
  // Fed in pieces, the unasked IF for MD3 comes before the answer to IF; in one write it comes
  // after. Both show the same state, so the joined texts are still equal.
  for (const char c : bytes) answered += talk(pieces, std::string(1, c));
  EXPECT_EQ(answered, expected);
  EXPECT_EQ(pieces.state(), whole.state());
}

TEST(SimCommandFraming, AnswersOnlyOnceTheSemicolonArrives) {
  SimulatedRadio radio;
  EXPECT_EQ(talk(radio, "I"), "");
  EXPECT_EQ(talk(radio, "D"), "");
  // One write both completes ID and leaves F waiting for the next.
  EXPECT_EQ(talk(radio, ";F"), "ID010;");
  EXPECT_EQ(talk(radio, "A;"), "FA00014195000;");
}

TEST(SimCommandFraming, FramerDropsEmptyCommandsAndLineEnds) {
  CommandFramer framer;
  // FA has no semicolon yet, so it is held back and comes out of the next feed.
  EXPECT_EQ(framer.feed(";;\r\nID;\n;FA"), (std::vector<FramedCommand>{{"ID", false}}));
  EXPECT_EQ(framer.feed(";"), (std::vector<FramedCommand>{{"FA", false}}));
}

TEST(SimCommandFraming, OverlongCommandIsRefusedOnceAndItsRestDropped) {
  CommandFramer framer;
  const std::string longest(kMaxCommandLength, 'X');
  EXPECT_EQ(framer.feed(longest + ";"), (std::vector<FramedCommand>{{longest, false}}));
  // The overlong entry comes as soon as the limit is passed, without waiting for a semicolon, and
  // carries no text.
  EXPECT_EQ(framer.feed(std::string(500, 'Y')), (std::vector<FramedCommand>{{"", true}}));
  // ZZZ is still part of the overlong command and is dropped with it, with no second refusal.
  EXPECT_EQ(framer.feed("ZZZ;ID;"), (std::vector<FramedCommand>{{"ID", false}}));
}

TEST(SimCommandFraming, GarbageNeverStopsTheRadioAnswering) {
  const std::vector<std::string> garbage = {
      std::string(200, 'A'),
      "\xff\xfe\x80;",
      "FA\xff;",
      std::string("\0\0ID\0;", 7),
      "MW0 05\xc3\xa9;",
      "MR0 05MR0 05MR0 05MR0 05MR0 05MR0 05MR0 05MR0 05MR0 05MR0 05MR0 05",
      "??;;??",
      "IF",
  };
  for (const std::string& bytes : garbage) {
    SCOPED_TRACE(bytes);
    SimulatedRadio radio;
    // Garbage without a semicolon may give no answer yet, which passes.
    for (const std::string& answer : radio.receive(bytes, kStart)) EXPECT_EQ(answer, "?;");
    // The ';' ends whatever garbage is still pending; the command after it is answered.
    const SimulatedRadio::Answers answers = radio.receive(";ID;", kStart);
    ASSERT_FALSE(answers.empty());
    // Looks at the last answer because the first semicolon may bring one of its own: a pending
    // "IF" becomes a real query.
    EXPECT_EQ(answers.back(), "ID010;");
  }
}

TEST(SimCommandFraming, RandomBytesKeepTheStateSound) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string alphabet = "ABCDFIKLMNPRSTUVWXZabcdfimrstx0123456789 ;;;\xff\r";
  for (int round = 0; round < 50; ++round) {
    SimulatedRadio radio;
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += alphabet[random() % alphabet.size()];
    for (const std::string& answer : radio.receive(bytes, kStart)) {
      ASSERT_FALSE(answer.empty());
      ASSERT_EQ(answer.back(), ';');
    }
    // The leading semicolon ends a half-received command that would otherwise swallow AI0;
    // switching off unasked answers leaves just the query's own below.
    radio.receive(";AI0;", kStart);
    const std::string information = talk(radio, "IF;");
    // The added one is the closing semicolon.
    ASSERT_EQ(information.size(), kInformationLength + 1) << information;
    EXPECT_EQ(talk(radio, "ID;"), "ID010;");
  }
}

}  // namespace
}  // namespace quorvan::sim
