// Hamlib's data modes on the rigctl port, as a digital-mode program in its Data/Pkt setting
// sends them: the sideband's own mode with the passband rule of any mode set, and the data mode
// read back while the radio reports that sideband and no other mode was set on that VFO, so
// that the program sees the mode it set and does not set it again (with its old frequency,
// undoing the operator's tuning). Client lines in, the radio's bytes out and in, the panel's
// keys, the answers read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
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

// The radio has no data mode: it sends data in the sideband's own mode, and a read names the
// data mode the client set while the radio reports that sideband (rigctld for the TS-450S names
// the sideband, and WSJT-X then sets its data mode again and again).
TEST_F(DataModes, AReadAfterADataModeNamesTheDataMode) {
  const ClientId client = connect();
  radioReports({.mode = '1'});
  EXPECT_EQ(ask(client, "M PKTUSB 0\nm\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"MD2;FL007007;", "FL;IF;"}));
  send("FL007007;" + ifAnswer({.mode = '2'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(client), "PKTUSB\n2700\n");
  EXPECT_EQ(textAndColours(screen(), 4, 72, "USB  ", 10, 0), "ok");
}

// A digital-mode program's data mode on VFO A ("M PKTUSB -1", the radio reporting USB), then
// something else acting on the radio: what a read of VFO A's mode names after it.
class DataModeReads : public ProgramTest {
 public:
  // For the cases' own steps.
  using ProgramTest::ask;
  using ProgramTest::pressScan;
  using ProgramTest::radioReports;
  using ProgramTest::send;
  using ProgramTest::type;
  using ProgramTest::writes;

 protected:
  void SetUp() override {
    startSharingOnCom1();
    wsjtx = connect();
    other = connect();
    EXPECT_EQ(ask(wsjtx, "M PKTUSB -1\n"), "RPRT 0\n");
    EXPECT_EQ(writes(), Writes{"MD2;"});
  }
  // The client reads VFO A's mode, which the radio is asked for (reporting it as given) when it
  // may have changed since the client's last look; the answer.
  std::string modeRead(ClientId client, bool asks, const IfFields& reported = {}) {
    const std::string answered = ask(client, "m\n");
    if (!asks) {
      EXPECT_EQ(writes(), Writes{});
      return answered;
    }
    EXPECT_EQ(answered, "");
    EXPECT_EQ(writes(), Writes{"FL;IF;"});
    send("FL007007;" + ifAnswer(reported) + ";");
    return radio.takeClientAnswer(client);
  }

  ClientId wsjtx = 0;

 public:
  ClientId other = 0;
};

struct Meanwhile {
  std::string name;
  std::function<void(DataModeReads&)> happens;
  bool readAsks;       // the read after it asks the radio (something was written meanwhile)
  std::string answer;  // what the digital-mode program reads of VFO A's mode then
};

void PrintTo(const Meanwhile& c, std::ostream* os) {
  *os << c.name;
}

class DataModeAfter : public DataModeReads, public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(DataModeAfter, IsReadAsTheRadioNowHasIt) {
  const Meanwhile& c = GetParam();
  EXPECT_EQ(modeRead(wsjtx, true), "PKTUSB\n2700\n");
  c.happens(*this);
  EXPECT_EQ(modeRead(wsjtx, c.readAsks), c.answer);
  EXPECT_EQ(modeRead(other, false), c.answer) << "every client reads the same";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataModeAfter,
    ::testing::Values(
        Meanwhile{"NothingElse", [](DataModeReads&) {}, false, "PKTUSB\n2700\n"},
        // The operator tunes: the mode stays, and the program has no reason to set it again.
        Meanwhile{"ThePanelsTuningKey",
                  [](DataModeReads& t) {
                    t.pressScan(scan::kUp);
                    EXPECT_EQ(t.writes(), Writes{"fa00014195010;" + kPoll});
                    t.send("FL007007;" + ifAnswer({.hz = 14195010}) + ";");
                  },
                  false, "PKTUSB\n2700\n"},
        Meanwhile{"AnotherClientsDataMode",
                  [](DataModeReads& t) {
                    EXPECT_EQ(t.ask(t.other, "M PKTUSB -1\n"), "RPRT 0\n");
                    EXPECT_EQ(t.writes(), Writes{"MD2;"});
                  },
                  true, "PKTUSB\n2700\n"},
        // VFO B's mode, set by selecting it for a moment, is VFO B's own.
        Meanwhile{"AModeSetOnVfoB",
                  [](DataModeReads& t) {
                    EXPECT_EQ(t.ask(t.other, "X USB -1\n"), "RPRT 0\n");
                    EXPECT_EQ(t.writes(), Writes{"FR1;MD2;FL;IF;FR0;FT1;"});
                    t.send("FL007007;" + ifAnswer({.hz = 7050000, .function = '1'}) + ";");
                  },
                  true, "PKTUSB\n2700\n"},
        // The operator's F4 and USB: the radio is in USB now, not in the program's data mode.
        Meanwhile{"ThePanelsModeKey",
                  [](DataModeReads& t) {
                    t.pressScan(scan::kF4);
                    t.type("2");
                    EXPECT_EQ(t.writes(), Writes{"md2;" + kPoll});
                    t.send("FL007007;" + ifAnswer({}) + ";");
                  },
                  false, "USB\n2700\n"},
        Meanwhile{"AnotherClientsMode",
                  [](DataModeReads& t) {
                    EXPECT_EQ(t.ask(t.other, "M USB -1\n"), "RPRT 0\n");
                    EXPECT_EQ(t.writes(), Writes{"MD2;"});
                  },
                  true, "USB\n2700\n"},
        // Another mode on the radio itself (its mode key), and back to the sideband.
        Meanwhile{"TheRadiosOwnReportOfAnotherMode",
                  [](DataModeReads& t) {
                    t.radioReports({.mode = '1'});
                    t.radioReports({});
                  },
                  false, "USB\n2700\n"},
        Meanwhile{"TheRadiosOwnReportOfTheOtherSideband",
                  [](DataModeReads& t) { t.radioReports({.mode = '1'}); }, false, "LSB\n2700\n"}),
    testing_support::CaseNameFromPrint());

// Split with a data mode on the transmit VFO: "x" names it while VFO A's own mode is its own,
// whether the set selected VFO B for a moment or found it in that sideband already.
TEST_F(DataModeReads, TheTransmitVfosDataModeIsItsOwn) {
  EXPECT_EQ(ask(other, "M USB -1\nX USB -1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"MD2;", "FL;IF;"}));
  send("FL007007;" + ifAnswer({}) + ";");
  EXPECT_EQ(writes(), Writes{"FR1;MD2;FL;IF;FR0;FT1;"});
  send("FL007007;" + ifAnswer({.hz = 7050000, .function = '1'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(other), "RPRT 0\n");

  EXPECT_EQ(ask(wsjtx, "X PKTUSB -1\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  send("FL007007;" + ifAnswer({.split = '1'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{}) << "VFO B is in USB and split is on";
  EXPECT_EQ(ask(wsjtx, "x\nm\n"), "PKTUSB\n2700\nUSB\n2700\n");

  EXPECT_EQ(ask(wsjtx, "X PKTLSB -1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FR1;MD1;FL;IF;FR0;FT1;"});
  send("FL007007;" + ifAnswer({.hz = 7050000, .mode = '1', .function = '1'}) + ";");
  EXPECT_EQ(ask(wsjtx, "x\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  send("FL007007;" + ifAnswer({.split = '1'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(wsjtx), "PKTLSB\n2700\n");
}

// The reads that name a VFO's mode name the data mode alike.
TEST_F(DataModeReads, EveryReadOfTheVfosModeNamesIt) {
  EXPECT_EQ(modeRead(wsjtx, true), "PKTUSB\n2700\n");
  EXPECT_EQ(ask(other, "\\get_vfo_info VFOA\n"), "14195000\nPKTUSB\n2700\n0\n0\n");
  EXPECT_EQ(ask(other, "\\set_vfo_opt 1\nm VFOA\n"), "RPRT 0\nPKTUSB\n2700\n");
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(ask(other, "\\get_rig_info\n"), "");
  EXPECT_EQ(writes(), Writes{"FB;"});
  send("FB00007050000;");
  const std::string rigInfo = radio.takeClientAnswer(other);
  EXPECT_NE(rigInfo.find("VFO=VFOA Freq=14195000 Mode=PKTUSB Width=2700 RX=1 TX=1\n"),
            std::string::npos)
      << rigInfo;
}

// Where the data mode cannot be kept: on a memory channel (the radio's VFOs are not in use), and
// while another client holds the modes locked (the set is taken and not carried out).
TEST_F(DataModes, IsNotKeptOnAMemoryChannelNorWhenTheModesAreLocked) {
  const ClientId client = connect();
  radioReports({.function = '2'});
  EXPECT_EQ(ask(client, "M PKTUSB -1\nm\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"MD2;", "FL;IF;"}));
  send("FL007007;" + ifAnswer({.function = '2'}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(client), "USB\n2700\n");

  radioReports({.mode = '1'});
  const ClientId locking = connect();
  EXPECT_EQ(ask(locking, "\\set_lock_mode 1\n"), "RPRT 0\n");
  EXPECT_EQ(ask(client, "M PKTLSB -1\nm\n"), "RPRT 0\nLSB\n2700\n");
  EXPECT_EQ(writes(), Writes{});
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
