// The S/PWR meter and the second meter: key S steps through the meters and redraws the scale,
// key R asks for a reading, and the radio's SM and RM answers draw bars that stay up for a
// moment while the program holds everything else, radio answers included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "base/pauses.hpp"
#include "support/case_names.hpp"
#include "support/pause_watching_platform.hpp"
#include "support/program_fixture.hpp"
#include "support/radio_texts.hpp"
#include "support/screen_checks.hpp"

namespace quorvan::testing {
namespace {

class Meters : public ProgramTestOn<PauseWatchingPlatform> {
 protected:
  // Started on COM1 with the radio's first IF answer taken; nothing recorded yet.
  void start() {
    radio.start();
    radio.type("1");
    radio.settle();
    send(ifAnswer({}) + ";");
    radio.takeRadioReceived();
    radio.takeHeldPauses();
  }
};

const std::string kBlock = "\xFE";
const std::string kScaleLow = "s\xC4\xC2\xC4\xC2\xC4\xC2\xC4\xC4";
const std::string kScaleOverS9 = "\xC2\xC4\xC4\xC2\xC4\xC4\xC2\xC4\xC4\xBF";
const std::string kScaleBottom =
    "\xC0\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4 w";
const std::string kAlcScale =
    "\xC4\xC4\xC4\xC4"
    "- alc "
    "\xC4\xC4\xC4\xC4"
    "-";

std::string spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The S/PWR bar on row 4 from column 7: white blocks, then red ones, then black up to column 22.
std::string sBarShows(const Screen& s, int white, int red) {
  int col = 7;
  for (int i = 0; i < white; ++i, ++col) {
    if (auto r = textAndColours(s, 4, col, kBlock, 15, 0); r != "ok") return r;
  }
  for (int i = 0; i < red; ++i, ++col) {
    if (auto r = textAndColours(s, 4, col, kBlock, 12, 0); r != "ok") return r;
  }
  return textAndColours(s, 4, col, spaces(23 - col), 0, 0);
}

std::string sScaleShows(const Screen& s) {
  for (const std::string& r :
       {textAndColours(s, 3, 5, kScaleLow, 15, 0), textAndColours(s, 3, 14, kScaleOverS9, 12, 0),
        textAndColours(s, 3, 24, "  8.83   455", 15, 0),
        textAndColours(s, 5, 6, kScaleBottom, 15, 0)}) {
    if (r != "ok") return r;
  }
  return "ok";
}

TEST_F(Meters, TheScaleComesWithTheFirstAnswerAndEveryAnswerEmptiesTheBar) {
  radio.start();
  radio.type("1");
  radio.settle();
  EXPECT_EQ(screen().rowText(3, 5, 31), spaces(31));
  send(ifAnswer({}) + ";");
  EXPECT_EQ(sScaleShows(screen()), "ok");
  EXPECT_EQ(sBarShows(screen(), 0, 0), "ok");

  send("SM0012;");
  EXPECT_EQ(sBarShows(screen(), 6, 0), "ok");
  // Any answer, even one the program keeps no slot for, ends the bar.
  for (const char* answer : {"FS0;", "?;", "ID009;"}) {
    send("SM0012;");
    send(answer);
    EXPECT_EQ(sBarShows(screen(), 0, 0), "ok") << answer;
    EXPECT_EQ(sScaleShows(screen()), "ok") << answer;
  }
}

struct SBarCase {
  const char* answer;
  int white;
  int red;
};

void PrintTo(const SBarCase& c, std::ostream* out) {
  *out << c.answer;
}

class SMeterBar : public Meters, public ::testing::WithParamInterface<SBarCase> {};

TEST_P(SMeterBar, HasOneBlockForEveryTwoStepsAndRedOverS9) {
  start();
  send(std::string(GetParam().answer) + ";");
  EXPECT_EQ(sBarShows(screen(), GetParam().white, GetParam().red), "ok");
  EXPECT_EQ(sScaleShows(screen()), "ok");
  const auto held = radio.takeHeldPauses();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].length, pauses::kSMeterBar);
  EXPECT_EQ(sBarShows(held[0].shown, GetParam().white, GetParam().red), "ok");
}

INSTANTIATE_TEST_SUITE_P(Readings, SMeterBar,
                         ::testing::Values(SBarCase{"SM0000", 0, 0}, SBarCase{"SM0001", 1, 0},
                                           SBarCase{"SM0002", 1, 0}, SBarCase{"SM0013", 7, 0},
                                           SBarCase{"SM0014", 7, 0}, SBarCase{"SM0015", 7, 1},
                                           SBarCase{"SM0016", 7, 1}, SBarCase{"SM0029", 7, 8},
                                           SBarCase{"SM0030", 7, 8},
                                           // Only the last two digits count.
                                           SBarCase{"SM0105", 3, 0},
                                           // Beyond the scale the bar stops at its 15th cell.
                                           SBarCase{"SM0031", 7, 8}, SBarCase{"SM0099", 7, 8}),
                         testing_support::CaseNameFromPrint());

TEST_F(Meters, OnlyAnSmAnswerHoldsTheProgram) {
  start();
  send(ifAnswer({}) + ";FL007009;PT06;FS0;?;");
  EXPECT_TRUE(radio.takeHeldPauses().empty());
}

struct MeterStep {
  const char* key;
  const char* command;
  std::string row6;  // columns 5-24
  std::string row7;
  int textRow;  // where the scale's own text stands, with its colour
  int textCol;
  std::string text;
  int fg;
};

TEST_F(Meters, KeySStepsThroughSwrCompAlcAndNone) {
  start();
  const std::vector<MeterStep> steps = {
      {"S", "rm1;", " swr" + spaces(16), spaces(4) + " 1 1.5  2  3" + spaces(4), 6, 6, "swr", 15},
      {"s", "rm2;", spaces(20), " comp 10   20   dB  ", 7, 6, "comp 10   20   dB", 15},
      {"S", "rm3;", " " + kAlcScale + spaces(4), spaces(20), 6, 6, kAlcScale, 12},
      {"S", "rm0;", spaces(20), spaces(20), 0, 0, "", 0},
      {"S", "rm1;", " swr" + spaces(16), spaces(4) + " 1 1.5  2  3" + spaces(4), 7, 9,
       " 1 1.5  2  3", 15},
  };
  for (const MeterStep& step : steps) {
    type(step.key);
    EXPECT_EQ(radio.takeRadioReceived(),
              (std::vector<std::string>{std::string(step.command) + "FL;PT;FS;IF;"}));
    const Screen s = screen();
    EXPECT_EQ(s.rowText(6, 5, 20), step.row6) << step.command;
    EXPECT_EQ(s.rowText(7, 5, 20), step.row7) << step.command;
    if (step.textRow != 0) {
      EXPECT_EQ(textAndColours(s, step.textRow, step.textCol, step.text, step.fg, 0), "ok")
          << step.command;
    }
    // The step field next to the scale is not touched.
    EXPECT_EQ(s.rowText(6, 26, 9), "[10   HZ]");
  }
}

TEST_F(Meters, KeyRAsksForTheSelectedMetersReading) {
  start();
  for (const char* key : {"R", "r"}) {
    type(key);
    EXPECT_EQ(radio.takeRadioReceived(), (std::vector<std::string>{"rm;FL;PT;FS;IF;"}));
  }
}

struct ReadingCase {
  const char* answer;
  int row;
  int col;
  int dashes;
};

void PrintTo(const ReadingCase& c, std::ostream* out) {
  *out << c.answer;
}

class MeterReading : public Meters, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(MeterReading, ShowsDashesForAMomentAtItsMetersPlace) {
  const ReadingCase& c = GetParam();
  start();
  send(std::string(c.answer) + ";");
  const auto held = radio.takeHeldPauses();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].length, pauses::kMeterReading);
  EXPECT_EQ(textAndColours(held[0].shown, c.row, c.col, std::string(c.dashes, '-'), 15, 0), "ok");
  EXPECT_EQ(textAndColours(held[0].shown, c.row, c.col + c.dashes, spaces(15 - c.dashes), 0, 0),
            "ok");
  // Afterwards the fifteen cells are black again.
  EXPECT_EQ(textAndColours(screen(), c.row, c.col, spaces(15), 0, 0), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Readings, MeterReading,
    ::testing::Values(ReadingCase{"RM10000", 6, 10, 0}, ReadingCase{"RM10001", 6, 10, 1},
                      ReadingCase{"RM10014", 6, 10, 7}, ReadingCase{"RM20015", 6, 11, 8},
                      ReadingCase{"RM20030", 6, 11, 15}, ReadingCase{"RM30016", 7, 6, 8},
                      // Beyond the scale the bar stops at its 15th cell.
                      ReadingCase{"RM30031", 7, 6, 15}, ReadingCase{"RM19999", 6, 10, 15}),
    testing_support::CaseNameFromPrint());

TEST_F(Meters, AReadingOfAnotherMeterIsDrawnAtThatMetersPlaceOverTheShownScale) {
  start();
  type("S");  // SWR: its numbers stand on row 7
  send("RM30010;");
  const auto held = radio.takeHeldPauses();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].shown.rowText(7, 5, 20), " -----" + spaces(14));
  EXPECT_EQ(held[0].shown.rowText(6, 5, 20), " swr" + spaces(16));
  EXPECT_EQ(screen().rowText(7, 5, 20), spaces(20));
}

TEST_F(Meters, AReadingWithoutAKnownMeterDrawsNothing) {
  start();
  type("S");
  const Screen before = screen();
  for (const char* answer : {"RM00010;", "RM40010;", "RM*0010;", "RM;"}) {
    send(answer);
    EXPECT_TRUE(radio.takeHeldPauses().empty()) << answer;
    EXPECT_EQ(screen().rowText(6, 1, 80), before.rowText(6, 1, 80)) << answer;
    EXPECT_EQ(screen().rowText(7, 1, 80), before.rowText(7, 1, 80)) << answer;
  }
}

}  // namespace
}  // namespace quorvan::testing
