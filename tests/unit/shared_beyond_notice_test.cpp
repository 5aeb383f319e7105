// The panel's word that the shared radio ports can be reached from beyond this computer: on
// row 25, for a few seconds after the MainDisplay first shows in a run, in the look of the other
// notices; nothing when the ports are this computer's alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program.hpp"
#include "flrig/flrig_protocol.hpp"
#include "link/link_notice.hpp"
#include "rigctl/rigctl_protocol.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using namespace std::chrono_literals;

TEST(SharedBeyondNoticeText, NamesTheEndpointsOrTheirPortsWhereTheyDoNotFit) {
  struct Case {
    std::vector<std::string> endpoints;
    std::string notice;
  };
  const Case cases[] = {
      {{}, ""},
      {{"0.0.0.0:4532"}, " RADIO SHARED BEYOND THIS COMPUTER: 0.0.0.0:4532 "},
      {{"192.168.1.20:4532", "0.0.0.0:12345"},
       " RADIO SHARED BEYOND THIS COMPUTER: 192.168.1.20:4532, 0.0.0.0:12345 "},
      {{"[2001:db8:1234:5678:9abc:def0:1234:5678]:4532"},
       " RADIO SHARED BEYOND THIS COMPUTER: PORT 4532 "},
      {{"[2001:db8:1234:5678:9abc:def0:1234:5678]:4532", "[::]:12345"},
       " RADIO SHARED BEYOND THIS COMPUTER: PORTS 4532, 12345 "},
  };
  for (const Case& c : cases) {
    const std::string notice = sharedBeyondNotice(c.endpoints);
    EXPECT_EQ(notice, c.notice);
    EXPECT_LE(notice.size(), 80u);
  }
}

class SharedBeyond : public ProgramTest {
 protected:
  void startSharing(std::vector<std::string> beyond) {
    radio.runs([this, beyond](Platform& platform) {
      return runProgram(platform, {{kRigctlPort, &rigctl}, {kFlrigPort, &flrig}}, beyond);
    });
    startSharingOnCom1();
  }
  void advance(std::chrono::milliseconds by) {
    radio.advanceClock(by);
    radio.settle();
  }

  share::RigctlProtocol rigctl;
  share::FlrigProtocol flrig{false};
};

const std::string kNotice = " RADIO SHARED BEYOND THIS COMPUTER: 0.0.0.0:4532, [::]:12345 ";

TEST_F(SharedBeyond, ThePanelSaysSoForSixSecondsAtEveryStart) {
  startSharing({"0.0.0.0:4532", "[::]:12345"});
  const int column = (80 - static_cast<int>(kNotice.size())) / 2 + 1;
  Screen s = screen();
  EXPECT_EQ(textAndColours(s, 25, column, kNotice, 15, 4), "ok");
  EXPECT_EQ(s.rowText(25, 1, column - 1), std::string(column - 1, ' '));
  // Six seconds from the MainDisplay's first showing, of which the start took some.
  advance(6s - kSharingStartTakes - 1ms);
  EXPECT_EQ(row(25, column, static_cast<int>(kNotice.size())), kNotice);
  const Screen before = screen();
  // It goes by itself, with no key pressed, and gives back what it covered.
  advance(1ms);
  s = screen();
  EXPECT_EQ(s.rowText(25), std::string(80, ' '));
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.rowText(r), before.rowText(r)) << "row " << r;
  EXPECT_EQ(writes(), std::vector<std::string>{}) << "nothing for the radio";

  // A restart is a fresh start: the panel says it again.
  type("!");
  type("1");
  radioReports({});
  EXPECT_EQ(textAndColours(screen(), 25, column, kNotice, 15, 4), "ok");
}

TEST_F(SharedBeyond, TheNoticeOfAKeyReleasedForAClientComesFirst) {
  startSharing({"0.0.0.0:4532"});
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  radio.disconnectClient(client);
  radio.settle();
  EXPECT_NE(row(25).find("A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT"), std::string::npos)
      << row(25);
}

TEST_F(SharedBeyond, NothingIsSaidWhileThePortsAreThisComputersAlone) {
  startSharing({});
  EXPECT_EQ(row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace quorvan::testing
