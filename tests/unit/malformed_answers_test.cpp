// Answers the radio never gives in that shape are not believed: after a malformed answer the
// MainDisplay is, cell for cell, what the last good answers painted, no meter bar holds the
// program, and the slot keeps the good answer. Each case has a well-formed twin that does change
// the panel, so that a case cannot pass by showing nothing either way.
#include <gtest/gtest.h>

#include <string>

#include "support/case_names.hpp"
#include "support/pause_watching_platform.hpp"
#include "support/program_fixture.hpp"
#include "support/radio_texts.hpp"
#include "support/screen_checks.hpp"

namespace quorvan::testing {
namespace {

// What the panel shows before the answer under test arrives.
enum class Baseline {
  VfoA,           // 7.050 MHz CW on VFO A, nothing switched on
  MemoryWithTone  // channel 10, 29.620 MHz FM with tone 08 (PL 88.5)
};

IfFields baselineFields(Baseline b) {
  if (b == Baseline::VfoA) return {.hz = 7050000, .mode = '3'};
  return {.hz = 29620000, .channel = "10", .mode = '4', .function = '2', .toneFlag = '1'};
}

struct MalformedCase {
  const char* what;
  Baseline baseline;
  std::string malformed;   // as the radio sends it, without ";"
  std::string wellFormed;  // the same report in the radio's layout
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
  *out << c.what;
}

class MalformedAnswers : public ProgramTestOn<PauseWatchingPlatform>,
                         public ::testing::WithParamInterface<MalformedCase> {
 protected:
  // Started on COM1; the radio has reported a reading, its filters, its pitch and its status.
  void startWithGoodAnswers() {
    startOnCom1();
    send("SM0012;FL007009;PT06;" + ifAnswer(baselineFields(GetParam().baseline)) + ";");
    writes();
    radio.takeHeldPauses();
  }
};

TEST_P(MalformedAnswers, LeaveTheLastGoodAnswersStandingAndPaintNothing) {
  startWithGoodAnswers();
  const Screen before = screen();
  send(GetParam().malformed + ";");
  EXPECT_EQ(sameMainDisplay(screen(), before), "ok");
  EXPECT_TRUE(radio.takeHeldPauses().empty()) << "no meter bar was drawn";
  // The refusal repaints every field from the answers kept: they are the good ones still.
  send("?;");
  EXPECT_EQ(sameMainDisplay(screen(), before), "ok");
  EXPECT_TRUE(writes().empty()) << "a status is known: the radio is not asked again";
}

TEST_P(MalformedAnswers, TheirWellFormedTwinsAreShown) {
  startWithGoodAnswers();
  const Screen before = screen();
  send(GetParam().wellFormed + ";");
  const bool painted = sameMainDisplay(screen(), before) != "ok";
  const bool held = !radio.takeHeldPauses().empty();
  EXPECT_TRUE(painted || held);
}

INSTANTIATE_TEST_SUITE_P(
    Radio, MalformedAnswers,
    ::testing::Values(
        // Read from its end, this once showed "M.CH F0 - 21.012.34" with TONE lit.
        MalformedCase{"IF cut short", Baseline::VfoA, "IF0002101234", ifAnswer({.hz = 21012340})},
        // This once lit SPLIT, RIT, XIT and XMIT.
        MalformedCase{"IF with 89 characters too many", Baseline::VfoA,
                      "IF00021012340" + std::string(89, '1'),
                      ifAnswer({.rit = '1', .xit = '1', .txRx = '1', .split = '1'})},
        MalformedCase{"IF one character short", Baseline::VfoA,
                      ifAnswer({.hz = 21012340}).substr(0, 36), ifAnswer({.hz = 21012340})},
        MalformedCase{"IF one character too many", Baseline::VfoA, ifAnswer({.hz = 21012340}) + "0",
                      ifAnswer({.hz = 21012340})},
        // This once showed 2.101.23.
        MalformedCase{"IF with a letter in the frequency", Baseline::VfoA,
                      "IF000210123A0     +000000000020000080",
                      "IF00021012300     +000000000020000080"},
        MalformedCase{"IF with mode 8", Baseline::VfoA, ifAnswer({.mode = '8'}),
                      ifAnswer({.mode = '9'})},
        MalformedCase{"IF with mode 0", Baseline::VfoA, ifAnswer({.mode = '0'}),
                      ifAnswer({.mode = '7'})},
        MalformedCase{"IF with RIT neither on nor off", Baseline::VfoA, ifAnswer({.rit = '7'}),
                      ifAnswer({.rit = '1'})},
        MalformedCase{"FL cut short", Baseline::VfoA, "FL00200", "FL002002"},
        MalformedCase{"FL too long", Baseline::VfoA, "FL00200299", "FL002002"},
        MalformedCase{"FL with a letter", Baseline::VfoA, "FL0020A2", "FL002002"},
        MalformedCase{"PT cut short", Baseline::VfoA, "PT1", "PT12"},
        MalformedCase{"PT too long", Baseline::VfoA, "PT0012", "PT12"},
        MalformedCase{"SM cut short", Baseline::VfoA, "SM002", "SM0020"},
        MalformedCase{"SM with a letter", Baseline::VfoA, "SM00x7", "SM0017"},
        MalformedCase{"RM cut short", Baseline::VfoA, "RM1003", "RM10030"},
        // Already ignored before the layouts were checked; they stay ignored.
        MalformedCase{"RM meter 4", Baseline::VfoA, "RM40010", "RM30010"},
        MalformedCase{"RM head alone", Baseline::VfoA, "RM", "RM20010"},
        MalformedCase{"MR without its last blank", Baseline::MemoryWithTone,
                      "MR0 100002962000040112", "MR0 100002962000040112 "},
        MalformedCase{"MR with a letter in the frequency", Baseline::MemoryWithTone,
                      "MR0 1000029620X0040112 ", "MR0 100002962000040112 "},
        MalformedCase{"ID too long", Baseline::VfoA, "ID0095", "ID009"},
        MalformedCase{"MX too long", Baseline::VfoA, "MX1X", "MX1"},
        MalformedCase{"LK too long", Baseline::VfoA, "LK11", "LK1"}),
    testing_support::CaseNameFromPrint());

TEST_F(ProgramTest, AMalformedFirstIfAnswerIsAskedForAgainAndPaintsNoFrequency) {
  startOnCom1();
  const Screen before = screen();
  send("IF0002101234;");
  // The failure routing asks for the status and enters the main loop again, which polls.
  EXPECT_EQ(writes(), (std::vector<std::string>{"if;", kPoll}));
  for (int r = 4; r <= 6; ++r) EXPECT_EQ(row(r), before.rowText(r)) << "row " << r;
  // No status is known yet: the next answer still asks for one.
  send("FL007009;");
  EXPECT_EQ(writes(), (std::vector<std::string>{"if;", kPoll}));
  radioReports({.hz = 21012340});
  EXPECT_EQ(row(4, 39, 19), "VFO A  -  21.012.34");
}

}  // namespace
}  // namespace quorvan::testing
