// Hamlib's data modes on the rigctl port, as a digital-mode program in its Data/Pkt setting
// sends them: the sideband's own mode with the passband rule of any mode set, and the radio's
// sideband read back. Client lines in, the radio's bytes out and in, the answers read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;

struct DataModeSet {
  std::string caseName;
  std::string request;
  Writes written;
  std::string answered = "RPRT 0\n";
};

void PrintTo(const DataModeSet& c, std::ostream* os) {
  *os << c.caseName;
}

class DataModes : public ProgramTest, public ::testing::WithParamInterface<DataModeSet> {
 protected:
  void SetUp() override { startSharingOnCom1(); }
};

TEST_P(DataModes, SetTheSidebandWithThePassbandAsked) {
  const DataModeSet& c = GetParam();
  const ClientId client = connect();
  EXPECT_EQ(ask(client, c.request), c.answered);
  EXPECT_EQ(writes(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, DataModes,
    ::testing::Values(
        DataModeSet{"UpperLeavingTheFilters", "M PKTUSB -1\n", {"MD2;"}},
        DataModeSet{"UpperWithItsUsualFilters", "M PKTUSB 0\n", {"MD2;FL007007;"}},
        DataModeSet{"UpperNarrow", "M PKTUSB 500\n", {"MD2;FL009009;"}},
        DataModeSet{"LowerWithThePassbandAsked", "M PKTLSB 2400\n", {"MD1;FL007007;"}},
        DataModeSet{"LowerLeavingTheFilters", "M PKTLSB -1\n", {"MD1;"}},
        // The transmit VFO's mode for split, the way the radio allows.
        DataModeSet{"SplitModeOfTheOtherVfo", "X PKTUSB -1\n", {"FR1;MD2;FL;IF;FR0;FT1;"}},
        DataModeSet{
            "InVfoMode", "\\set_vfo_opt 1\nM VFOA PKTUSB -1\n", {"MD2;"}, "RPRT 0\nRPRT 0\n"}),
    [](const ::testing::TestParamInfo<DataModeSet>& info) { return info.param.caseName; });

// The radio has no data mode: what a client reads back is the sideband the radio reports, as
// rigctld for the TS-450S answers.
TEST_F(DataModes, AReadAfterADataModeNamesTheRadiosSideband) {
  const ClientId client = connect();
  radioReports({.mode = '1'});
  EXPECT_EQ(ask(client, "M PKTUSB 0\nm\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"MD2;FL007007;", "FL;IF;"}));
  send("FL007007;" + ifAnswer({.mode = '2'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(client), "USB\n2700\n");
  EXPECT_EQ(textAndColours(screen(), 4, 72, "USB  ", 10, 0), "ok");
}

TEST_F(DataModes, AreTakenButNotListed) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "M ?\n"), "AM CW USB LSB RTTY FM CWR RTTYR\nRPRT 0\n");
  EXPECT_EQ(ask(client, "\\get_mode_bandwidths PKTUSB\n"), "RPRT 0\n") << "as rigctld";
  EXPECT_EQ(ask(client, "M PKTFM 0\n"), "RPRT -11\n") << "no data mode on FM";
  EXPECT_EQ(writes(), Writes{});
}

}  // namespace
}  // namespace quorvan::testing
