// Working the simulated radio's front panel: each change is reported as auto-information.
#include "sim/front_panel.hpp"

#include <gtest/gtest.h>

#include "radio_talk.hpp"
#include "support/case_names.hpp"

namespace quorvan::sim {
namespace {

using testing::joined;
using testing::talk;

struct PanelCase {
  const char* line;
  const char* ifAfter;  // the IF answer sent for the change
};

// GoogleTest finds this by argument type and shows the typed line for a case instead of its raw
// bytes.
void PrintTo(const PanelCase& c, std::ostream* out) {
  *out << c.line;
}

class FrontPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(FrontPanel, ReportsTheChangeAsAutoInformation) {
  SimulatedRadio radio;
  // Auto-information has to be on before the panel is worked, as the report of the change is what
  // is compared.
  talk(radio, "AI1;");
  const PanelResult result = applyPanelLine(radio, GetParam().line);
  EXPECT_TRUE(result.understood) << result.reply;
  EXPECT_EQ(joined(result.answers), GetParam().ifAfter);
}

// Each case starts from a new radio, so changes do not add up. The frequency is eleven digits of
// Hz: "a 7.050" gives 00007050000. Characters 29 to 31 are transmitting, mode and function: "mode
// cw" turns 020 into 030, "tx" into 120, and "vfo b" gives 011 along with VFO B's own frequency.
INSTANTIATE_TEST_SUITE_P(
    Lines, FrontPanel,
    ::testing::Values(PanelCase{"a 7.050", "IF00007050000     +000000000020000080;"},
                      PanelCase{"A 3.5735", "IF00003573500     +000000000020000080;"},
                      PanelCase{"mode cw", "IF00014195000     +000000000030000080;"},
                      PanelCase{"vfo b", "IF00007050000     +000000000011000080;"},
                      PanelCase{"tx", "IF00014195000     +000000000120000080;"}),
    testing_support::CaseNameFromPrint());

TEST(FrontPanelLines, TheOtherVfoCanBeSetToo) {
  SimulatedRadio radio;
  // VFO B is not the one being received on, so the new frequency is read back with FB instead of
  // from an IF report.
  const PanelResult result = applyPanelLine(radio, "b 21.3");
  EXPECT_TRUE(result.understood);
  EXPECT_EQ(talk(radio, "FB;"), "FB00021300000;");
}

TEST(FrontPanelLines, LinesItCannotTakeAreRefusedWithTheUsage) {
  SimulatedRadio radio;
  // "a 100" and "a -1" get the usage, while "a 50" in the next test gets the range message. A
  // valid command with a word too many is refused as a whole.
  for (const char* line : {"", "a", "a x", "a 100", "a -1", "mode dsb", "vfo c", "ch 123", "ch x",
                           "tx now", "dial", "a 7.05 extra"}) {
    const PanelResult result = applyPanelLine(radio, line);
    EXPECT_FALSE(result.understood) << line;
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the usage text free.
    EXPECT_EQ(result.reply.rfind("? panel:", 0), 0u) << line;
    EXPECT_TRUE(result.answers.empty()) << line;
  }
  // One radio took all the refused lines, so this shows that none of them, "a 7.05 extra"
  // included, moved VFO A.
  EXPECT_EQ(talk(radio, "FA;"), "FA00014195000;");
}

TEST(FrontPanelLines, TheDialStaysWithinTheRadiosRange) {
  SimulatedRadio radio;
  // The first two lie just outside the limits: 100 Hz below 0.5 MHz and 1 kHz above 30 MHz.
  for (const char* line : {"a 0.4999", "b 30.001", "a 50"}) {
    const PanelResult result = applyPanelLine(radio, line);
    EXPECT_FALSE(result.understood) << line;
    EXPECT_EQ(result.reply, "? the dial runs from 0.5 to 30 MHz") << line;
    EXPECT_TRUE(result.answers.empty()) << line;
  }
  EXPECT_EQ(talk(radio, "FA;FB;"), "FA00014195000;FB00007050000;");
  // Both limits themselves are allowed, and each VFO is tried at one of them.
  EXPECT_TRUE(applyPanelLine(radio, "a 0.5").understood);
  EXPECT_TRUE(applyPanelLine(radio, "b 30").understood);
  EXPECT_EQ(talk(radio, "FA;FB;"), "FA00000500000;FB00030000000;");
}

}  // namespace
}  // namespace quorvan::sim
