// Memory channels over CAT: MW writes a record that MR reads back exactly, a zero frequency
// empties a channel, the blank "MW  ;" is taken silently, malformed writes are refused, and
// split channels keep a separate transmit part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio_talk.hpp"

namespace quorvan::sim {
namespace {

using testing::talk;

TEST(SimMemoryChannels, WrittenRecordReadsBackExactly) {
  SimulatedRadio radio;
  EXPECT_EQ(talk(radio, "MW0 050001419500020001 ;"), "");
  EXPECT_EQ(talk(radio, "MR0 05;"), "MR0 050001419500020001 ;");
  EXPECT_EQ(talk(radio, "mw0 200002107400021112 ;mr0 20;"), "MR0 200002107400021112 ;");
}

TEST(SimMemoryChannels, ZeroFrequencyEmptiesTheChannel) {
  SimulatedRadio radio;
  EXPECT_EQ(talk(radio, "MW0 100000000000000000 ;"), "");
  EXPECT_EQ(talk(radio, "MR0 10;"), "MR0 100000000000000000 ;");
  EXPECT_TRUE(radio.state().channels[10].empty());
  EXPECT_EQ(radio.state().channels[10], MemoryChannel{});
}

TEST(SimMemoryChannels, BlankWriteIsTakenSilentlyAndChangesNothing) {
  SimulatedRadio radio;
  const RadioState before = radio.state();
  EXPECT_EQ(talk(radio, "MW  ;"), "");
  EXPECT_EQ(radio.state(), before);
  EXPECT_EQ(talk(radio, "ID;"), "ID010;");
}

TEST(SimMemoryChannels, MalformedWritesAreRefusedAndChangeNothing) {
  const std::vector<std::string> writes = {
      "MW;",
      "MW0 05;",
      "MW0 05000141950002000;",
      "MW0 050001419500020001;",    // no closing space
      "MW0 050001419500020001  ;",  // one character too many
      "MW2 050001419500020001 ;",   // split digit
      "MW0X050001419500020001 ;",   // separator
      "MW0 0X0001419500020001 ;",   // channel
      "MW0 05000141950A020001 ;",   // frequency
      "MW0 050001419500080001 ;",   // mode 8
      "MW0 050001419500022001 ;",   // lockout
      "MW0 050001419500020201 ;",   // tone flag
      "MW0 050001419500020039 ;",   // tone number
      "MW0 050001419500020100 ;",   // tone on without a tone
      "MW0 0500000000000A0000 ;",   // emptying record with a non-digit
      "MW0 050014550000040108 ;",   // 145.5 MHz: beyond what the radio tunes
      "MW0 050000049999920008 ;",   // just below 500 kHz
      "MW1 050003000001020008 ;",   // a transmit part just above 30 MHz
  };
  for (const std::string& write : writes) {
    SCOPED_TRACE(write);
    SimulatedRadio radio;
    const RadioState before = radio.state();
    EXPECT_EQ(talk(radio, write), "?;");
    EXPECT_EQ(radio.state(), before);
  }
}

TEST(SimMemoryChannels, SplitChannelKeepsItsTransmitPart) {
  SimulatedRadio radio;
  talk(radio, "MW0 300001419500020000 ;MW1 300001423000030000 ;");
  EXPECT_EQ(talk(radio, "MR0 30;MR1 30;"), "MR0 300001419500020000 ;MR1 300001423000030000 ;");
  talk(radio, "MW1 300000000000000000 ;");
  EXPECT_EQ(talk(radio, "MR1 30;"), "MR1 300001419500020000 ;");
  EXPECT_FALSE(radio.state().channels[30].split());
}

TEST(SimMemoryChannels, RewritingTheReceivePartEndsSplit) {
  SimulatedRadio radio;
  talk(radio, "MW0 300001419500020000 ;MW1 300001423000030000 ;MW0 300000707400020000 ;");
  EXPECT_EQ(talk(radio, "MR1 30;"), "MR1 300000707400020000 ;");
}

TEST(SimMemoryChannels, RewrittenCurrentChannelShowsInInformation) {
  SimulatedRadio radio;
  talk(radio, "FR2;MC 07;");
  EXPECT_EQ(talk(radio, "IF;").substr(2, 11), "00000000000");
  talk(radio, "MW0 070002807400030000 ;");
  const std::string information = talk(radio, "IF;");
  EXPECT_EQ(information.substr(2, 11), "00028074000");
  EXPECT_EQ(information[29], '3');  // the channel's mode is recalled
}

TEST(SimMemoryChannels, ChannelModeIsTheWorkingModeUntilTheNextRecall) {
  SimulatedRadio radio;
  talk(radio, "FR2;MC 05;MD3;");
  EXPECT_EQ(talk(radio, "MD;MR0 05;"), "MD3;MR0 050001419500020008 ;");
  talk(radio, "MC 10;MC 05;");
  EXPECT_EQ(talk(radio, "MD;"), "MD2;");
}

}  // namespace
}  // namespace quorvan::sim
