#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/answer_assembly.hpp"
#include "support/radio_texts.hpp"

namespace quorvan {
namespace {

// Feeds text and returns the completed answers in order, as the processing would see them.
std::vector<std::string> feed(Reception& rx, std::string_view text) {
  std::vector<std::string> completed;
  for (char c : text) {
    if (takeCharacter(rx, c)) {
      completed.push_back(rx.rxBuffer);
      rx.rxBuffer.clear();  // the processing empties it when done
    }
  }
  return completed;
}

TEST(AnswerAssembly, AnIfAnswerInPiecesIsFiledAtItsSemicolonAndCompletesOnce) {
  Reception rx;
  const std::string before = testing::ifAnswer({.hz = 7050000});
  feed(rx, before + ";");
  const std::string answer = testing::ifAnswer({});
  int completions = 0;
  for (char c : answer) {
    completions += takeCharacter(rx, c) ? 1 : 0;
    // While the answer arrives, the last whole one is what the program knows.
    EXPECT_EQ(rx.reports.status->hertz, 7050000);
  }
  completions += takeCharacter(rx, ';') ? 1 : 0;
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(rx.rxBuffer, testing::storedForm(answer));
  EXPECT_EQ(rx.reports.status->hertz, 14195000);
  EXPECT_TRUE(std::holds_alternative<IfReport>(rx.answer));
}

TEST(AnswerAssembly, SeveralAnswersInOneReadEachComplete) {
  Reception rx;
  EXPECT_EQ(feed(rx, "FL007009;PT05;"), (std::vector<std::string>{"FL007009", "PT05"}));
  EXPECT_EQ(rx.reports.filters, (FilterReport{7, 9}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{5});
}

TEST(AnswerAssembly, SpacesAreStoredAsStarsSoPositionsNeverShift) {
  Reception rx;
  const std::vector<std::string> completed = feed(rx, testing::ifAnswer({}) + ";");
  ASSERT_EQ(completed.size(), 1u);
  const std::string& stored = completed.front();
  ASSERT_EQ(stored.size(), 37u);
  EXPECT_EQ(stored.substr(13, 5), "*****");
  EXPECT_EQ(rx.reports.status->hertz, 14195000);
}

TEST(AnswerAssembly, TwoSemicolonsInARowCompleteAnEmptyAnswerThatIsStoredNowhere) {
  Reception rx;
  EXPECT_EQ(feed(rx, "PT05;;"), (std::vector<std::string>{"PT05", ""}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{5});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(rx.answer));
}

TEST(AnswerAssembly, AnswersWithoutASlotAreSeenOnlyAtTheirSemicolon) {
  Reception rx;
  EXPECT_EQ(feed(rx, "MX1;ID010;?;"), (std::vector<std::string>{"MX1", "ID010", "?"}));
  EXPECT_EQ(rx.reports.status, std::nullopt);
  EXPECT_EQ(rx.reports.filters, std::nullopt);
  EXPECT_EQ(rx.reports.pitch, std::nullopt);
}

TEST(AnswerAssembly, ARadioThatNeverSendsASemicolonCannotGrowTheBufferWithoutBound) {
  Reception rx;
  for (int i = 0; i < 100000; ++i) takeCharacter(rx, 'X');
  EXPECT_LE(rx.rxBuffer.size(), kRxBufferLimit);
  // The noise ends at the next ";" (and is no answer), and the answer after it is taken as usual.
  const auto completed = feed(rx, ";PT07;");
  EXPECT_EQ(completed, (std::vector<std::string>{"", "PT07"}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{7});
}

// A malformed answer completes like any other, but as an empty one: it is read as nothing and the
// reports keep the answer before it.
TEST(AnswerAssembly, AMalformedAnswerCompletesEmptyAndLeavesItsSlotAsItWas) {
  Reception rx;
  feed(rx, "FL007009;PT06;");
  EXPECT_EQ(feed(rx, "FL0070;PT6;FL007009x;"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(rx.reports.filters, (FilterReport{7, 9}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{6});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(rx.answer));
  // An IF answer with its spaces is taken in the stored form, with "*" for each of them.
  const std::string stored = testing::storedForm(testing::ifAnswer({.hz = 3573000}));
  EXPECT_EQ(feed(rx, testing::ifAnswer({.hz = 3573000}) + ";"), (std::vector<std::string>{stored}));
  EXPECT_EQ(rx.reports.status->hertz, 3573000);
}

}  // namespace
}  // namespace quorvan
