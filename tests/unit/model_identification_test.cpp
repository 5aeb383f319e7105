// Key Z asks the radio who it is; its ID answer names the model over the panel's maker label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "display/model_identification.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

const std::string kMaker = "KENWOOD HF TRANSCEIVER ";

// Row 10 from column 26: the maker part in the label's colours, then the model part.
std::string labelShows(const Screen& s, const std::string& model, int fg) {
  if (auto r = textAndColours(s, 10, 26, kMaker, 1, 7); r != "ok") return r;
  return textAndColours(s, 10, 49, model, fg, 7);
}

using ModelIdentification = ProgramTest;

struct KnownCase {
  const char* code;
  const char* name;
};

void PrintTo(const KnownCase& c, std::ostream* out) {
  *out << "ID" << c.code;
}

class KnownModel : public ProgramTest, public ::testing::WithParamInterface<KnownCase> {};

TEST_P(KnownModel, IsNamedBlackOnGreyOverTheLabel) {
  startOnCom1();
  radioReports({});
  writes();
  type("Z");
  EXPECT_EQ(writes(), (std::vector<std::string>{"id;FL;PT;FS;IF;"}));
  send(std::string("ID") + GetParam().code + ";");
  EXPECT_EQ(labelShows(screen(), GetParam().name, 0), "ok");
}

INSTANTIATE_TEST_SUITE_P(Codes, KnownModel,
                         ::testing::Values(KnownCase{"009", "TS-850S "},
                                           KnownCase{"004", "TS-440S"},
                                           KnownCase{"001", "TS-940S "},
                                           KnownCase{"002", "TS-811S"},
                                           KnownCase{"003", "TS-711S"}),
                         testing_support::CaseNameFromPrint());

TEST_F(ModelIdentification, ASevenCharacterNameLeavesTheBlankOfAnEarlierLongerOne) {
  startOnCom1();
  radioReports({});
  send("ID009;");
  send("ID004;");
  EXPECT_EQ(labelShows(screen(), "TS-440S ", 0), "ok");
}

TEST_F(ModelIdentification, ASevenCharacterNameAloneLeavesColumn56AsTheLabelHasIt) {
  startOnCom1();
  radioReports({});
  send("ID002;");
  EXPECT_EQ(labelShows(screen(), "TS-811S", 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 10, 56, " ", 1, 7), "ok");
}

TEST_F(ModelIdentification, CodesNotInTheTableLeaveTheTs450sLabel) {
  startOnCom1();
  radioReports({});
  for (const char* answer : {"ID000;", "ID019;", "ID100;", "ID9;", "ID;", "ID0;"}) {
    send(answer);
    EXPECT_EQ(labelShows(screen(), "TS-450S", 1), "ok") << answer;
  }
}

TEST_F(ModelIdentification, OtherAnswersLeaveTheNameAsItIs) {
  startOnCom1();
  radioReports({});
  send("ID001;");
  for (const char* answer : {"FL009009;", "SM0004;", "PT00;", "FS0;", "?;"}) {
    send(answer);
    EXPECT_EQ(labelShows(screen(), "TS-940S ", 0), "ok") << answer;
  }
}

// After a full-screen sub-screen the label is drawn again and reads "TS-450S" until the next
// ID answer; the name held from before comes back only with a code that begins with "0".
TEST(ModelNameAfterRedraw, ComesBackWithTheNextIdAnswerBeginningWithZero) {
  FakePlatform platform;
  Context ctx(platform);
  Screen& s = ctx.screen();
  redrawMainDisplay(s, "10   HZ");
  showModelName(ctx, readAnswer("ID009"));
  redrawMainDisplay(s, "10   HZ");
  for (const char* answer : {"ID100", "ID900", "IF009", "FL009009", "MR009"}) {
    showModelName(ctx, readAnswer(answer));
    EXPECT_EQ(labelShows(s, "TS-450S", 1), "ok") << answer;
  }
  showModelName(ctx, readAnswer("ID077"));
  EXPECT_EQ(labelShows(s, "TS-850S ", 0), "ok");
}

}  // namespace
}  // namespace quorvan::testing
