// The meters: readings stay within 0-30, repeat exactly for the same seed and time, move like band
// noise with stronger stations on some frequencies, and the transmit meters read only while
// transmitting.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "radio_talk.hpp"
#include "sim/meter_model.hpp"

namespace quorvan::sim {
namespace {

using std::chrono::milliseconds;
using testing::kStart;
using testing::talk;

// Models a and b share seed 42 and must agree at all 300 frequencies; seed 43 has to differ at
// least once, not everywhere.
TEST(SimMeters, SameSeedAndTimeGiveTheSameReadings) {
  const MeterModel a(42), b(42), other(43);
  int differences = 0;
  for (std::uint64_t f = 7'000'000; f < 7'300'000; f += 1'000) {
    // The remainder spreads the times as well as the frequencies: 7,000,000 gives 8,927 ms after
    // kStart, 7,002,000 gives 954 ms.
    const auto t = kStart + milliseconds(f % 9'973);
    EXPECT_EQ(a.bandNoise(f, t), b.bandNoise(f, t));
    EXPECT_EQ(a.stationStrength(f, t), b.stationStrength(f, t));
    if (a.stationStrength(f, t) != other.stationStrength(f, t)) ++differences;
  }
  EXPECT_GT(differences, 0) << "another seed places other stations";
}

// Tunes 600 frequencies, 500 Hz apart, and reads each at the same kStart, so differences between
// readings come from the frequency alone.
TEST(SimMeters, SMeterStaysOnScaleAndShowsNoiseAndStations) {
  SimulatedRadio radio(5);
  std::set<int> readings;
  int quiet = 0, strong = 0;
  for (std::uint64_t f = 3'500'000; f < 3'800'000; f += 500) {
    radio.setVfoAFrequency(f);
    const int s = radio.meters(kStart).signal;
    ASSERT_GE(s, 0);
    ASSERT_LE(s, kFullScale);
    readings.insert(s);
    // 3 to 8 is the range NoiseMovesWithTime expects of bandNoise; readings from 9 to 14 count as
    // neither quiet nor strong.
    if (s >= 3 && s <= 8) ++quiet;
    if (s >= 15) ++strong;
  }
  EXPECT_GT(quiet, 100) << "most of the band is noise";
  EXPECT_GT(strong, 5) << "some stations stand out";
  EXPECT_GT(readings.size(), 8u);
}

TEST(SimMeters, NoiseMovesWithTime) {
  const MeterModel model(1);
  std::set<int> noise;
  for (int i = 0; i < 40; ++i) {
    // 40 samples 250 ms apart cover 0 to 9.75 s at one fixed frequency, so only time can change
    // the value.
    const int n = model.bandNoise(10'120'000, kStart + milliseconds(250 * i));
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 8);
    noise.insert(n);
  }
  EXPECT_GE(noise.size(), 3u);
}

TEST(SimMeters, StartFrequencyHasAStrongStation) {
  SimulatedRadio radio;
  EXPECT_GE(radio.meters(kStart).signal, 15);
  const std::string answer = talk(radio, "SM;");
  // The pattern is asserted first because std::stoi throws on text without digits; "SM0015;"
  // yields "0015", which is 15.
  ASSERT_TRUE(std::regex_match(answer, std::regex("SM00[0-3][0-9];"))) << answer;
  EXPECT_GE(std::stoi(answer.substr(2, 4)), 15);
}

TEST(SimMeters, TransmitMetersReadOnlyWhileTransmitting) {
  SimulatedRadio radio;
  // RM with a digit selects a meter without answering, and a bare RM answers with that digit and
  // four digits of reading.
  EXPECT_EQ(talk(radio, "RM1;RM;RM2;RM;RM3;RM;"), "RM10000;RM20000;RM30000;");
  talk(radio, "MD3;TX;");
  for (const char* meter : {"RM1;", "RM3;"}) {
    talk(radio, meter);
    // The selection lasts from one talk to the next, and substr(3, 4) skips the meter digit:
    // "RM10012;" reads as 12.
    const std::string answer = talk(radio, "RM;");
    ASSERT_TRUE(std::regex_match(answer, std::regex("RM[13]00[0-3][0-9];"))) << answer;
    EXPECT_GT(std::stoi(answer.substr(3, 4)), 0) << answer;
  }
  EXPECT_GE(std::stoi(talk(radio, "SM;").substr(2, 4)), 26) << "CW carrier power";
  // Meter 0 reads zero even though the radio is still transmitting.
  talk(radio, "RM0;");
  EXPECT_EQ(talk(radio, "RM;"), "RM00000;");
  talk(radio, "RX;RM1;");
  EXPECT_EQ(talk(radio, "RM;"), "RM10000;");
}

}  // namespace
}  // namespace quorvan::sim
