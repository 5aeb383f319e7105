#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/answer_store.hpp"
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

TEST(AnswerAssembly, AnIfAnswerInPiecesIsStoredAsItArrivesAndCompletesOnce) {
  Reception rx;
  const std::string answer = testing::ifAnswer({});
  std::string sofar;
  int completions = 0;
  for (char c : answer + ";") {
    if (takeCharacter(rx, c)) {
      ++completions;
      break;
    }
    sofar += c == ' ' ? '*' : c;
    if (sofar.size() >= 2) {
      EXPECT_EQ(rx.answers.ifText(), sofar);
    }
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(rx.answers.ifText(), testing::storedForm(answer));
}

TEST(AnswerAssembly, SeveralAnswersInOneReadEachComplete) {
  Reception rx;
  EXPECT_EQ(feed(rx, "FL007009;PT05;"), (std::vector<std::string>{"FL007009", "PT05"}));
  EXPECT_EQ(rx.answers.slot(AnswerHead::FL), "FL007009");
  EXPECT_EQ(rx.answers.slot(AnswerHead::PT), "PT05");
}

TEST(AnswerAssembly, SpacesAreStoredAsStarsSoPositionsNeverShift) {
  Reception rx;
  feed(rx, testing::ifAnswer({}) + ";");
  const std::string& stored = rx.answers.ifText();
  ASSERT_EQ(stored.size(), 37u);
  EXPECT_EQ(stored.substr(13, 5), "*****");
}

TEST(AnswerAssembly, TwoSemicolonsInARowCompleteAnEmptyAnswerThatIsStoredNowhere) {
  Reception rx;
  EXPECT_EQ(feed(rx, "PT05;;"), (std::vector<std::string>{"PT05", ""}));
  EXPECT_EQ(rx.answers.slot(AnswerHead::PT), "PT05");
}

TEST(AnswerAssembly, AnswersWithoutASlotAreSeenOnlyAtTheirSemicolon) {
  Reception rx;
  EXPECT_EQ(feed(rx, "MX1;ID010;?;"), (std::vector<std::string>{"MX1", "ID010", "?"}));
  for (std::string_view head : AnswerStore::kHeads) {
    EXPECT_TRUE(rx.answers.slot(*AnswerStore::headOf(head)).empty()) << head;
  }
}

TEST(AnswerAssembly, ARadioThatNeverSendsASemicolonCannotGrowTheBufferWithoutBound) {
  Reception rx;
  for (int i = 0; i < 100000; ++i) takeCharacter(rx, 'X');
  EXPECT_LE(rx.rxBuffer.size(), kRxBufferLimit);
  // The noise ends at the next ";", and the answer after it is taken as usual.
  const auto completed = feed(rx, ";PT07;");
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[1], "PT07");
  EXPECT_EQ(rx.answers.slot(AnswerHead::PT), "PT07");
}

}  // namespace
}  // namespace quorvan
