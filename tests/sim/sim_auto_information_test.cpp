// Auto-information: with AI1 every change of state sends an IF answer unasked, after the answers
// to the same bytes; queries, refused commands, no-op sets and AI0 send none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio_talk.hpp"

namespace quorvan::sim {
namespace {

using testing::kStart;
using testing::talk;

// Checks when a change of state makes the radio send an unasked IF answer. The fixture switches
// auto-information on in its constructor and throws that command's answers away, so a test body
// starts with it on and the rest of the state at its defaults. Commands go in through talk or
// receive, front-panel changes through the radio's own setters, and both return the answers to
// compare. Calls on the same radio build on the state left by those before them.
class SimAutoInformation : public ::testing::Test {
 protected:
  SimAutoInformation() { talk(radio, "AI1;"); }

  SimulatedRadio radio;
};

TEST_F(SimAutoInformation, SwitchingItOnSendsNothing) {
  // A radio of its own, because the fixture has already sent AI1 and dropped what came back.
  SimulatedRadio fresh;
  EXPECT_EQ(talk(fresh, "AI1;"), "");
}

TEST_F(SimAutoInformation, EveryChangingSetCommandSendsOneInformationAnswer) {
  const std::vector<std::string> changes = {
      "FA00007000000;",
      "fb00003500000;",
      "MD3;",
      "FR1;",
      "FT1;",
      "FR2;",
      "MC 05;",
      "mc 10;",
      "RT1;",
      "XT1;",
      "RU;",
      "RD;",
      "UP;",
      "DN;",
      "TX;",
      "SC1;",
      "TN12;",
      "TO1;",
      "LK1;",
      "FS1;",
      "MX1;",
      "FL010009;",
      "PT10;",
      "RM3;",
      "SL05;",
      "SH05;",
      "MW0 200002107400020008 ;",
  };
  for (const std::string& change : changes) {
    SCOPED_TRACE(change);
    // A new radio makes each entry a change from the defaults; on a shared one, LK1 would lock the
    // dial for whatever followed.
    SimulatedRadio fresh;
    talk(fresh, "AI1;");
    const SimulatedRadio::Answers answers = fresh.receive(change, kStart);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(0, 2), "IF");
    // The 38 characters include the closing ';'.
    EXPECT_EQ(answers[0].size(), 38u);
  }
}

TEST_F(SimAutoInformation, TheAnswerShowsTheStateRightAfterEachChange) {
  // Two changes in one write give two answers with different frequencies, so the text is made at
  // the change and not once at the end of the write.
  EXPECT_EQ(talk(radio, "FA00007000000;FA00007001000;"),
            "IF00007000000     +000000000020000080;"
            "IF00007001000     +000000000020000080;");
}

TEST_F(SimAutoInformation, ComesAfterTheAnswersToTheSameBytes) {
  // MD1 comes first, yet its IF follows the ID and FA answers; the mode digit in it is already 1.
  EXPECT_EQ(talk(radio, "MD1;ID;FA;"),
            "ID010;FA00014195000;IF00014195000     +000000000010000080;");
}

TEST_F(SimAutoInformation, QueriesSendNone) {
  const std::vector<std::string> queries = {"ID;", "IF;", "FA;", "FB;", "MD;", "FR;",
                                            "FT;", "MC;", "SM;", "RM;", "AI;", "MR0 05;",
                                            "TN;", "TO;", "FL;", "PT;", "VR;", "SC;"};
  for (const std::string& query : queries) {
    SCOPED_TRACE(query);
    const SimulatedRadio::Answers answers = radio.receive(query, kStart);
    // VR is accepted without any answer, so here an unasked IF would be the sole entry.
    if (query == "VR;") {
      EXPECT_TRUE(answers.empty());
      continue;
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(0, 2), query.substr(0, 2));
  }
}

TEST_F(SimAutoInformation, UnchangedOrRefusedSetsSendNone) {
  // These ask for what already holds: 14195000 Hz, mode 2, VFO A, channel 00, receiving and a zero
  // offset.
  EXPECT_EQ(talk(radio, "FA00014195000;MD2;FR0;MC 00;RX;RC;MW  ;"), "");
  EXPECT_EQ(talk(radio, "FA1234567890123;MD8;MW0 05;"), "?;?;?;");
  // Locking is itself a change and is reported; the sets after it are then ignored, with neither
  // "?;" nor IF.
  EXPECT_EQ(talk(radio, "LK1;"), "IF00014195000     +000000000020000080;");
  EXPECT_EQ(talk(radio, "FA00007000000;UP;"), "");  // locked dial
}

TEST_F(SimAutoInformation, StopsWithAiOff) {
  EXPECT_EQ(talk(radio, "AI0;"), "");
  EXPECT_EQ(talk(radio, "FA00007000000;TX;SC1;"), "");
  // TX and SC1 are still in force here, so the passing of time must stay silent too.
  EXPECT_TRUE(radio.advance(kStart + std::chrono::seconds(5)).empty());
  EXPECT_TRUE(radio.setVfoBFrequency(3'500'000).empty());
}

TEST_F(SimAutoInformation, FrontPanelChangesSendIt) {
  EXPECT_EQ(testing::joined(radio.setVfoAFrequency(21'074'000)),
            "IF00021074000     +000000000020000080;");
  EXPECT_EQ(testing::joined(radio.setTransmitting(true)), "IF00021074000     +000000000120000080;");
  // Transmit stays on from the line before, and the frequency is now that of channel 00, 3573000
  // Hz.
  EXPECT_EQ(testing::joined(radio.setReceiveFunction(Function::Memory)),
            "IF00003573000     +000000000122000080;");
  EXPECT_EQ(testing::joined(radio.selectMemoryChannel(10)),
            "IF00029620000     +000000010142001080;");
  // Channel 10 is already selected and 100 lies past the last channel, 99; neither changes the
  // state.
  EXPECT_TRUE(radio.selectMemoryChannel(10).empty());
  EXPECT_TRUE(radio.selectMemoryChannel(100).empty());
}

}  // namespace
}  // namespace quorvan::sim
