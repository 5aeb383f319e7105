// The answer schedule: nothing goes before its time, everything goes in order, paced output takes
// one character time per character, and the queue stops growing at its limit.
#include <gtest/gtest.h>

#include "sim/answer_schedule.hpp"

namespace quorvan::sim {
namespace {

using std::chrono::milliseconds;
using Time = AnswerSchedule::TimePoint;
const Time kT0 = Time{} + std::chrono::hours(1);

TEST(SimAnswerSchedule, NothingBeforeItsTimeThenAllInOrder) {
  AnswerSchedule schedule(/*paced=*/false);
  schedule.add("ID010;", kT0 + milliseconds(300));
  schedule.add("FA00014195000;", kT0 + milliseconds(300));
  schedule.add("IF;", kT0 + milliseconds(100));  // queued later: waits for those before it
  EXPECT_EQ(schedule.nextDueTime(), kT0 + milliseconds(300));
  EXPECT_EQ(schedule.takeDue(kT0 + milliseconds(299)), "");
  EXPECT_EQ(schedule.takeDue(kT0 + milliseconds(300)), "ID010;FA00014195000;IF;");
  EXPECT_FALSE(schedule.nextDueTime());
  EXPECT_EQ(schedule.queuedBytes(), 0u);
}

TEST(SimAnswerSchedule, PacedCharactersTakeElevenBitsAt4800Baud) {
  using Milliseconds = std::chrono::duration<double, std::milli>;
  EXPECT_NEAR(Milliseconds(AnswerSchedule::kCharacterTime).count(), 2.2917, 0.001);
  AnswerSchedule schedule(/*paced=*/true);
  schedule.add("ID010;", kT0);
  schedule.add("ID010;", kT0);
  const auto c = AnswerSchedule::kCharacterTime;
  EXPECT_EQ(schedule.takeDue(kT0), "I");
  EXPECT_EQ(schedule.nextDueTime(), kT0 + c);
  EXPECT_EQ(schedule.takeDue(kT0 + c * 3), "D01");
  EXPECT_EQ(schedule.takeDue(kT0 + c * 7), "0;ID");
  EXPECT_EQ(schedule.takeDue(kT0 + c * 100), "010;");
  EXPECT_FALSE(schedule.nextDueTime());
}

TEST(SimAnswerSchedule, PacedLineStaysFreeUntilTheNextAnswerIsReady) {
  AnswerSchedule schedule(/*paced=*/true);
  schedule.add("AB", kT0);
  EXPECT_EQ(schedule.takeDue(kT0 + milliseconds(50)), "AB");
  schedule.add("CD", kT0 + milliseconds(200));
  EXPECT_EQ(schedule.nextDueTime(), kT0 + milliseconds(200));
  EXPECT_EQ(schedule.takeDue(kT0 + milliseconds(200)), "C");
}

TEST(SimAnswerSchedule, DropsWhatWouldPassTheLimit) {
  AnswerSchedule schedule(/*paced=*/false, /*limit=*/10);
  EXPECT_TRUE(schedule.add("12345678", kT0));
  EXPECT_FALSE(schedule.add("ABC", kT0));
  EXPECT_TRUE(schedule.add("90", kT0));
  EXPECT_EQ(schedule.takeDue(kT0), "1234567890");
  EXPECT_TRUE(schedule.add("ABC", kT0));
}

}  // namespace
}  // namespace quorvan::sim
