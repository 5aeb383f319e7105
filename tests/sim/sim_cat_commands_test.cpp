// The CAT commands of the simulated TS-450S, family by family: the exact answer texts to queries,
// set commands followed by a query that shows the change, and "?;" for what the radio cannot take.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "radio_talk.hpp"

namespace quorvan::sim {
namespace {

using testing::talk;

// Drives the radio with tables of sent text and the exact answers expected, joined into one
// string. A set command is silent when accepted, so a row usually follows it with a query that
// shows the result, and a refused one with a query that shows the old value kept. Rows go through
// expectExchanges, while the tests that need loops or a look at the state talk to a radio
// directly.
struct Exchange {
  const char* sent;
  const char* answered;
};

// Gives each row a radio in its starting state, so rows can be added or reordered freely; a row
// that needs other settings must send them itself. The trace names the row's text when a
// comparison fails.
void expectExchanges(const std::vector<Exchange>& table) {
  for (const Exchange& exchange : table) {
    SCOPED_TRACE(exchange.sent);
    SimulatedRadio radio;
    EXPECT_EQ(talk(radio, exchange.sent), exchange.answered);
  }
}

// VR alone is accepted but has no answer, unlike VR1, which is refused for its parameter.
TEST(SimCatCommands, IdentityAndFittedOptions) {
  expectExchanges({
      {"ID;", "ID010;"},
      {"ID0;", "?;"},
      {"VR;", ""},
      {"VR1;", "?;"},
  });
}

// "TO;" tells the tone state that the IF answer shows: the switch on a VFO, the channel's own
// tone on memory (channel 10 has its tone on, channel 00 has not).
TEST(SimCatCommands, ToneQueryAnswersTheToneInUse) {
  expectExchanges({
      {"TO;", "TO0;"},
      {"TO1;TO;", "TO1;"},
      {"TO1;TO0;TO;", "TO0;"},
      {"FR2;MC 10;TO;", "TO1;"},
      {"TO1;FR2;MC 00;TO;", "TO0;"},
      {"TO1;FR2;MC 00;FR0;TO;", "TO1;"},
      {"TO2;TO;", "?;TO0;"},
  });
}

// Fewer than eleven digits are read as a number, so FA500000 is 500 kHz and is answered padded as
// 00000500000. A locked dial differs from a refusal: the frequency stays as it was, but no "?;" is
// sent.
TEST(SimCatCommands, VfoFrequencies) {
  expectExchanges({
      {"FA;", "FA00014195000;"},
      {"FB;", "FB00007050000;"},
      {"FA00007050000;", ""},
      {"FA00007050000;FA;", "FA00007050000;"},
      {"FB00021074000;FB;FA;", "FB00021074000;FA00014195000;"},
      {"FA500000;FA;", "FA00000500000;"},
      // The radio tunes 500 kHz to 30 MHz and refuses a frequency outside that.
      {"FA00000500000;FA;", "FA00000500000;"},
      {"FA00030000000;FA;", "FA00030000000;"},
      {"FA00000499999;FA;", "?;FA00014195000;"},
      {"FA00030000001;FA;", "?;FA00014195000;"},
      {"FA00145000000;FA;", "?;FA00014195000;"},
      {"FA00000100000;FA;", "?;FA00014195000;"},
      {"FB00000000000;FB;", "?;FB00007050000;"},
      {"FA9999;FA;", "?;FA00014195000;"},
      {"FA000070500001;FA;", "?;FA00014195000;"},
      {"FA0007O500000;FA;", "?;FA00014195000;"},
      {"FA-1;", "?;"},
      {"LK1;FA00007000000;FB00003500000;FA;FB;", "FA00014195000;FB00007050000;"},
      {"LK1;LK0;FA00007000000;FA;", "FA00007000000;"},
  });
}

// Each VFO keeps its own mode: MD3 sent under FR1 leaves VFO A at 2 and is found again on
// returning to B. Under FR2 the mode is the channel's, 2 for channel 00 and 4 for channel 10.
TEST(SimCatCommands, Modes) {
  expectExchanges({
      {"MD;", "MD2;"},
      {"MD1;MD;", "MD1;"},
      {"MD7;MD;", "MD7;"},
      {"MD9;MD;", "MD9;"},
      {"MD8;MD;", "?;MD2;"},
      {"MD0;", "?;"},
      {"MD12;", "?;"},
      {"FR1;MD;", "MD1;"},
      {"FR1;MD3;FR0;MD;FR1;MD;", "MD2;MD3;"},
      {"FR2;MD;", "MD2;"},
      {"MC 10;FR2;MD;", "MD4;"},
  });
}

// FR sets both functions and FT the transmit side alone. FR0 therefore brings transmit back to 0
// after FT1, even though receive was on 0 already.
TEST(SimCatCommands, ReceiveAndTransmitFunctions) {
  expectExchanges({
      {"FR;FT;", "FR0;FT0;"},
      {"FR1;FR;FT;", "FR1;FT1;"},
      {"FR2;FR;FT;", "FR2;FT2;"},
      {"FT1;FR;FT;", "FR0;FT1;"},
      {"FT1;FR0;FT;", "FT0;"},
      {"FR3;FR;", "?;FR0;"},
      {"FT;FT9;", "FT0;?;"},
  });
}

// Two channel digits are required, with a blank, a 0 or nothing before them; the answer has the
// blank in each case, so MC005 comes back as "MC 05;".
TEST(SimCatCommands, MemoryChannelSelection) {
  expectExchanges({
      {"MC;", "MC 00;"},
      {"MC 05;MC;", "MC 05;"},
      {"MC005;MC;", "MC 05;"},
      {"MC05;MC;", "MC 05;"},
      {"MC 42;MC;", "MC 42;"},
      {"MC 99;MC;", "MC 99;"},
      {"MC 100;MC;", "?;MC 00;"},
      {"MC 5;", "?;"},
      {"MCX05;", "?;"},
      {"MC105;", "?;"},
  });
}

// After the channel number come eleven frequency digits and the mode: channel 05 holds 00014195000
// and mode 2. Channel 42 has nothing stored and answers zeros instead of "?;".
TEST(SimCatCommands, MemoryRead) {
  expectExchanges({
      {"MR0 05;", "MR0 050001419500020008 ;"},
      {"MR0 00;", "MR0 000000357300020008 ;"},
      {"MR0 10;", "MR0 100002962000040108 ;"},
      {"MR0 42;", "MR0 420000000000000000 ;"},
      {"MR1 05;", "MR1 050001419500020008 ;"},
      {"MR0005;", "MR0 050001419500020008 ;"},
      {"MR2 05;", "?;"},
      {"MR0 5;", "?;"},
      {"MR;", "?;"},
  });
}

// These switches start at 0 and take a single digit, 0 or 1; after the refused AI2 the query still
// finds 0.
TEST(SimCatCommands, Switches) {
  expectExchanges({
      {"AI;", "AI0;"},
      {"AI1;AI;", "AI1;"},
      {"AI2;AI;", "?;AI0;"},
      {"MX;MX1;MX;", "MX0;MX1;"},
      {"LK;LK1;LK;", "LK0;LK1;"},
      {"FS;FS1;FS;", "FS0;FS1;"},
      {"RT;RT1;RT;", "RT0;RT1;"},
      {"XT;XT1;XT;", "XT0;XT1;"},
      {"SC;SC1;SC;SC0;SC;", "SC0;SC1;SC0;"},
      {"LK2;", "?;"},
      {"RT11;", "?;"},
  });
}

// Widths are fixed as well as ranges: PT6 and TN8 are refused although 06 and 08 are valid. Pitch
// ends at 12, slope at 20, and tone runs from 01 to 38.
TEST(SimCatCommands, FiltersPitchSlopeAndTone) {
  expectExchanges({
      {"FL;", "FL007009;"},
      {"FL010009;FL;", "FL010009;"},
      {"FL0070;FL;", "?;FL007009;"},
      {"FL00700A;", "?;"},
      {"FL0070090;", "?;"},
      {"FL999999;FL;", "?;FL007009;"},
      {"PT;", "PT06;"},
      {"PT12;PT;", "PT12;"},
      {"PT00;PT;", "PT00;"},
      {"PT13;PT;", "?;PT06;"},
      {"PT6;", "?;"},
      {"SL;SH;", "SL00;SH00;"},
      {"SH05;SH;SL20;SL;", "SH05;SL20;"},
      {"SL21;", "?;"},
      {"TN;", "TN08;"},
      {"TN38;TN;", "TN38;"},
      {"TN01;TN;", "TN01;"},
      {"TN00;TN39;TN8;TN;", "?;?;?;TN08;"},
  });
}

// Both IFs take the radio's filter codes, 000, 002, 003, 005, 007, 009 and 010, and nothing else.
TEST(SimCatCommands, FilterCodesAreTheRadios) {
  const std::string known[] = {"000", "002", "003", "005", "007", "009", "010"};
  for (int n = 0; n < 1000; ++n) {
    std::string code = std::to_string(n);
    // Pads to three digits, so 7 is tried as "007".
    code.insert(0, 3 - code.size(), '0');
    const bool radioHasIt = std::find(std::begin(known), std::end(known), code) != std::end(known);
    SCOPED_TRACE(code);
    // The code is tried in either half beside a valid one, so a refusal can come from the tested
    // code alone.
    for (const std::string& filters : {code + "009", "007" + code}) {
      SimulatedRadio radio;
      EXPECT_EQ(talk(radio, "FL" + filters + ";FL;"),
                radioHasIt ? "FL" + filters + ";" : "?;FL007009;");
    }
  }
}

// The first digit of the RM answer is the selected meter; the refused RM4 leaves it at the
// starting 1.
TEST(SimCatCommands, Meters) {
  expectExchanges({
      {"RM;", "RM10000;"},
      {"RM0;RM;", "RM00000;"},
      {"RM3;RM;", "RM30000;"},
      {"RM4;RM;", "?;RM10000;"},
      {"RM11;", "?;"},
      {"SM0;", "?;"},
  });
}

// A step is 10 Hz on the VFO in use. It is cut at the range's end, so 29999995 goes to 30000000
// and not 30000005. On memory a step changes the channel and wraps between 99 and 00.
TEST(SimCatCommands, DialSteps) {
  expectExchanges({
      {"UP;FA;", "FA00014195010;"},
      {"DN;DN;FA;", "FA00014194980;"},
      {"FR1;UP;FB;FA;", "FB00007050010;FA00014195000;"},
      // The dial stops at the ends of the range.
      {"FA00000500000;DN;FA;", "FA00000500000;"},
      {"FA00029999995;UP;FA;", "FA00030000000;"},
      {"FA00030000000;UP;FA;", "FA00030000000;"},
      {"FR2;UP;MC;", "MC 01;"},
      {"FR2;DN;MC;", "MC 99;"},
      {"FR2;MC 99;UP;MC;", "MC 00;"},
      {"LK1;UP;FA;", "FA00014195000;"},
      {"UP1;", "?;"},
      {"DN ;", "?;"},
  });
}

// An empty command is skipped without "?;", so stray semicolons do not disturb the answer to a
// following ID.
TEST(SimCatCommands, UnknownAndEmptyCommands) {
  expectExchanges({
      {"ZZ;", "?;"},
      {"Q;", "?;"},
      {"XX123;", "?;"},
      {"I D;", "?;"},
      {";", ""},
      {";;;ID;", "ID010;"},
      {"FA00007000000;MD3;FR1;", ""},
  });
}

// The fields of the IF answer that commands change, shown through IF itself.
TEST(SimCatCommands, ChangesShownInInformation) {
  // Two RU steps show as +0020 and one RD as -0010, followed by the RT and XT digits. With FT1,
  // transmitting shows VFO B's 7050000 Hz and mode 1, so the answer follows the side in use. The
  // empty channel 42 shows frequency 0 but mode 2, where MR answers mode 0.
  expectExchanges({
      {"IF;", "IF00014195000     +000000000020000080;"},
      {"RU;RU;RT1;IF;", "IF00014195000     +002010000020000080;"},
      {"RD;XT1;IF;", "IF00014195000     -001001000020000080;"},
      {"RU;RU;RC;IF;", "IF00014195000     +000000000020000080;"},
      {"TX;IF;", "IF00014195000     +000000000120000080;"},
      {"TX0;RX;IF;", "IF00014195000     +000000000020000080;"},
      {"FT1;IF;", "IF00014195000     +000000000020010080;"},
      {"FR1;IF;", "IF00007050000     +000000000011000080;"},
      {"SC1;IF;", "IF00014195000     +000000000020100080;"},
      {"TO1;TN12;IF;", "IF00014195000     +000000000020001120;"},
      {"FR2;MC 10;IF;", "IF00029620000     +000000010042001080;"},
      {"FT1;TX;IF;", "IF00007050000     +000000000111010080;"},
      {"FR2;MC 42;IF;", "IF00000000000     +000000042022000000;"},
  });
}

TEST(SimCatCommands, OffsetStopsAtTheStepLimit) {
  SimulatedRadio radio;
  std::string ups;
  // From zero, 999 steps of 10 Hz reach 9990; the other six must have no effect.
  for (int i = 0; i < 1005; ++i) ups += "RU;";
  talk(radio, ups);
  EXPECT_EQ(radio.state().offsetHz, 9990);
  std::string downs;
  // Going from 9990 to -9990 takes 1998 steps, which leaves twelve to press against the lower end.
  for (int i = 0; i < 2010; ++i) downs += "RD;";
  talk(radio, downs);
  EXPECT_EQ(radio.state().offsetHz, -9990);
  // The offset starts at 18, after "IF", eleven frequency digits and five blanks, and is a sign
  // with four digits.
  EXPECT_EQ(talk(radio, "IF;").substr(18, 5), "-9990");
}

}  // namespace
}  // namespace quorvan::sim
