// The scan: SC1 steps the receive VFO up 10 kHz every 500 ms within its band, or the memory
// through filled channels that are not locked out; each step is a change sent as
// auto-information; SC0 and transmitting stop it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio_talk.hpp"
#include "sim/scanner.hpp"

namespace quorvan::sim {
namespace {

using std::chrono::milliseconds;
using testing::kStart;
using testing::talk;

// Without a scan nextEventTime() holds no value, and even an hour's advance yields no answers and
// leaves the frequency alone.
TEST(SimScan, NothingIsDueWithoutAScan) {
  SimulatedRadio radio;
  EXPECT_FALSE(radio.nextEventTime());
  EXPECT_TRUE(radio.advance(kStart + std::chrono::hours(1)).empty());
  EXPECT_EQ(radio.state().vfoAFrequency, 14'195'000u);
}

TEST(SimScan, VfoStepsEveryHalfSecondWithAutoInformation) {
  SimulatedRadio radio;
  talk(radio, "AI1;SC1;");
  // The first step is due a full interval after SC1, not at once.
  ASSERT_EQ(radio.nextEventTime(), kStart + milliseconds(500));
  EXPECT_TRUE(radio.advance(kStart + milliseconds(499)).empty());
  // A step is taken when its time is reached exactly: nothing at 499 ms, and at 500 ms 14,195,000
  // + 10,000 = 14,205,000.
  EXPECT_EQ(testing::joined(radio.advance(kStart + milliseconds(500))),
            "IF00014205000     +000000000020100080;");
  EXPECT_EQ(radio.nextEventTime(), kStart + milliseconds(1000));
  // One advance makes up all steps due by then: 1000, 1500 and 2000 ms give three answers and
  // 14,205,000 + 30,000 = 14,235,000.
  EXPECT_EQ(radio.advance(kStart + milliseconds(2000)).size(), 3u);
  EXPECT_EQ(radio.state().vfoAFrequency, 14'235'000u);
}

TEST(SimScan, VfoWrapsWithinItsBand) {
  SimulatedRadio radio;
  // 14,345,000 + 10,000 would pass the upper edge of 14,350,000, so the scan goes to the lower
  // edge itself; the excess of 5,000 is not carried over.
  talk(radio, "FA00014345000;SC1;");
  radio.advance(kStart + milliseconds(500));
  EXPECT_EQ(radio.state().vfoAFrequency, 14'000'000u);
  // The scan keeps running when reception moves to VFO B, and its next step goes to that VFO.
  talk(radio, "FR1;FB00007295000;");
  radio.advance(kStart + milliseconds(1000));
  EXPECT_EQ(radio.state().vfoBFrequency, 7'000'000u);
}

TEST(SimScan, ScanRanges) {
  struct Case {
    std::uint64_t frequency, low, high;
  };
  // Inside an amateur band the range is that band, with the lower edge 1,800,000 belonging to it;
  // elsewhere, as at 9,000,000, it is the whole 500 kHz to 30 MHz.
  for (const Case& c : std::vector<Case>{{14'195'000, 14'000'000, 14'350'000},
                                         {1'800'000, 1'800'000, 2'000'000},
                                         {29'699'990, 28'000'000, 29'700'000},
                                         {9'000'000, 500'000, 30'000'000},
                                         {500'000, 500'000, 30'000'000},
                                         {30'000'000, 500'000, 30'000'000}}) {
    SCOPED_TRACE(c.frequency);
    const FrequencyRange range = scanRangeFor(c.frequency);
    EXPECT_EQ(range.low, c.low);
    EXPECT_EQ(range.high, c.high);
  }
}

TEST(SimScan, MemorySkipsEmptyAndLockedOutChannels) {
  SimulatedRadio radio;
  // After channel 01 and the eleven frequency digits come mode 2 and then the lockout digit, here
  // 1.
  talk(radio, "MW0 010000707400021008 ;FR2;SC1;");  // channel 01 locked out
  std::vector<int> visited;
  for (int step = 1; step <= 4; ++step) {
    radio.advance(kStart + milliseconds(500 * step));
    visited.push_back(radio.state().channel);
  }
  // Starting from channel 0, the scan passes over locked 1 to 5 and 10, then wraps around to 0.
  EXPECT_EQ(visited, (std::vector<int>{5, 10, 0, 5}));
  EXPECT_EQ(radio.state().memoryMode, Mode::Usb);
}

TEST(SimScan, MemoryScanWithNothingToVisitStaysPut) {
  SimulatedRadio radio;
  // Emptying channels 0, 1, 5 and 10 leaves the memory scan nothing to visit.
  talk(radio,
       "MW0 000000000000000000 ;MW0 010000000000000000 ;MW0 050000000000000000 ;"
       "MW0 100000000000000000 ;FR2;AI1;SC1;");
  // Auto-information is on, so an empty result also shows that no change was reported.
  EXPECT_TRUE(radio.advance(kStart + milliseconds(500)).empty());
  EXPECT_EQ(radio.state().channel, 0);
}

TEST(SimScan, StopsOnScOffAndOnTransmit) {
  for (const char* stop : {"SC0;", "TX;"}) {
    SCOPED_TRACE(stop);
    SimulatedRadio radio;
    talk(radio, "SC1;");
    // The stop comes at 100 ms, before the first step at 500 ms, so the VFO must still be at its
    // starting frequency.
    talk(radio, stop, kStart + milliseconds(100));
    EXPECT_FALSE(radio.state().scanning);
    EXPECT_FALSE(radio.nextEventTime());
    EXPECT_TRUE(radio.advance(kStart + milliseconds(5000)).empty());
    EXPECT_EQ(radio.state().vfoAFrequency, 14'195'000u);
  }
}

TEST(SimScan, RestartingCountsFromTheRestart) {
  SimulatedRadio radio;
  talk(radio, "SC1;");
  talk(radio, "SC1;", kStart + milliseconds(300));  // already scanning: no change
  EXPECT_EQ(radio.nextEventTime(), kStart + milliseconds(500));
  // SC0 discards the old schedule, so the new SC1 counts from 400 ms: 400 + 500 = 900.
  talk(radio, "SC0;SC1;", kStart + milliseconds(400));
  EXPECT_EQ(radio.nextEventTime(), kStart + milliseconds(900));
}

TEST(SimScan, LongPauseCatchesUpInBoundedSteps) {
  SimulatedRadio radio;
  talk(radio, "AI1;SC1;");
  // Ten hours hold 72,000 steps of 500 ms. The answers have to stay at 100 or fewer, and the next
  // event must lie after the new time, or a caller waiting for it would find it already due.
  const auto later = kStart + std::chrono::hours(10);
  const SimulatedRadio::Answers answers = radio.advance(later);
  EXPECT_LE(answers.size(), 100u);
  ASSERT_TRUE(radio.nextEventTime());
  EXPECT_GT(*radio.nextEventTime(), later);
}

}  // namespace
}  // namespace quorvan::sim
