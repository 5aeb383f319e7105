// What the link probe makes of the pieces that come back from the radio's port, and the verdict
// over all of them: each piece of a table judged and worded, then the verdicts of mixtures in
// the order a user would have to fix them.
#include "link/probe_judgement.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/case_names.hpp"

namespace quorvan {
namespace {

// One row of the table: a piece as it came from the port, the kind it must be judged to be, and
// the words it must be given.
struct PieceCase {
  const char* name;
  // A std::string rather than a char pointer because a piece may hold a zero byte; a row with one
  // has to be built with an explicit length, or the text would end at that byte.
  std::string piece;
  PieceKind kind;
  // Compared in full, so any change to the wording of a meaning has to be made in the table too.
  std::string meaning;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PieceCase. What it prints also becomes the case's name, which is why names in one table must be
// unique and hold only letters and digits.
void PrintTo(const PieceCase& c, std::ostream* out) {
  *out << c.name;
}

class ProbePiece : public ::testing::TestWithParam<PieceCase> {};

// The meaning is asked for with the kind just judged, not the expected one, so the two calls are
// tested as they work together. Both checks are EXPECTs: a wrong kind does not hide the wording
// that came with it.
TEST_P(ProbePiece, IsJudgedAndWorded) {
  const PieceCase& c = GetParam();
  const PieceKind kind = judgePiece(c.piece);
  EXPECT_EQ(kind, c.kind);
  EXPECT_EQ(meaningOf(c.piece, kind), c.meaning);
}

// An IF answer as the radio sends it, with its ";".
std::string ifOf(long long hz, char mode = '2', char function = '0') {
  // The text takes 38 characters with its ";" and one more for the terminating zero, so 48 bytes
  // leave room to spare.
  char text[48];
  // The frequency is padded to eleven digits: 14195000 becomes 00014195000. Then come five blanks,
  // the sign, ten zeros, the mode, the function and six more digits, which makes 37 characters
  // before the ";". The channel digits and the transmit digit lie among the ten zeros, so function
  // '2' always reads as memory channel 00, receiving.
  std::snprintf(text, sizeof text, "IF%011lld     +0000000000%c%c000080;", hz, mode, function);
  return text;
}

// Lengths in the meanings leave out the ";" ("ID01;" counts 4), and places count from 1 with the
// "IF" included, so the A in IF000210123A0 is character 12. Zero hertz is judged by the function
// digit: ifOf(0) is on VFO A and malformed, while ifOf(0, '0', '2') is an empty memory channel and
// a good answer. The literal beginning "\xC9" is split because a hex escape swallows every hex
// digit after it, the D and 0 included. The one with "\x00" is given its length, 5, to keep what
// follows the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ProbePiece,
    ::testing::Values(
        PieceCase{"TheRadiosModelCode", "ID010;", PieceKind::Answer,
                  "the model code 010, a TS-450S"},
        PieceCase{"AnotherKenwoodsCode", "ID009;", PieceKind::Answer,
                  "the model code 009, a TS-850S"},
        PieceCase{"ACodeNobodyKnows", "ID077;", PieceKind::Answer,
                  "the model code 077, not one this program knows"},
        PieceCase{"AnIfAnswerOnVfoA", "IF00014195000     +000000000020000080;", PieceKind::Answer,
                  "14195000 Hz, USB, VFO A, receiving"},
        PieceCase{"AnIfAnswerOnAMemoryChannelTransmitting",
                  "IF00007050000     +000000012132000000;", PieceKind::Answer,
                  "7050000 Hz, CW, memory channel 12, transmitting"},
        PieceCase{"AnIfAnswerOnVfoBInFm", "IF00029600000     +000000000041000000;",
                  PieceKind::Answer, "29600000 Hz, FM, VFO B, receiving"},
        PieceCase{"OurIdComeBack", "ID;", PieceKind::Echo, "our own command came back"},
        PieceCase{"OurIfComeBack", "IF;", PieceKind::Echo, "our own command came back"},
        PieceCase{"TheRadiosRefusal", "?;", PieceKind::Refusal, "the radio refused the command"},
        PieceCase{"AnIdAnswerOfTwoDigits", "ID01;", PieceKind::Malformed,
                  "ID answer of 4 characters, where the radio gives 5, so not believed"},
        PieceCase{"AnIfAnswerTooShort", "IF0002101234;", PieceKind::Malformed,
                  "IF answer of 12 characters, where the radio gives 37, so not believed"},
        PieceCase{"AnIfAnswerTooLong", "IF00014195000     +0000000000200000800;",
                  PieceKind::Malformed,
                  "IF answer of 38 characters, where the radio gives 37, so not believed"},
        PieceCase{"AnIfAnswerWithALetterInItsFrequency", "IF000210123A0     +000000000020000080;",
                  PieceKind::Malformed,
                  "IF frequency has A at character 12, not a digit, so not believed"},
        // Of the right length, so its length is not what is wrong.
        PieceCase{"AnIfAnswerWithAModeTheRadioHasNot", ifOf(14195000, '8'), PieceKind::Malformed,
                  "IF mode digit 8 is not one of the radio's modes (1 to 7, 9; 0 for an empty "
                  "channel), so not believed"},
        PieceCase{"AnIfAnswerBeyondTheDial", ifOf(145000000), PieceKind::Malformed,
                  "IF frequency 145000000 Hz is beyond the radio's dial (30 MHz at most), so not "
                  "believed"},
        PieceCase{"AnIfAnswerOfZeroHertzOnVfoA", ifOf(0), PieceKind::Malformed,
                  "IF frequency 0 Hz on VFO A: only an empty memory channel reports 0 Hz, so not "
                  "believed"},
        PieceCase{"AnIfAnswerWithAnEscapeAmongItsBlanks",
                  "IF00014195000  \x1B  +000000000020000080;", PieceKind::Malformed,
                  "IF place 16 (not used) holds byte 0x1B, not a printable character, so not "
                  "believed"},
        PieceCase{"AnIfAnswerAtTheTopOfTheDial", ifOf(30000000), PieceKind::Answer,
                  "30000000 Hz, USB, VFO A, receiving"},
        PieceCase{"AnIfAnswerBelowTheSpecifiedRange", ifOf(100000, '5', '1'), PieceKind::Answer,
                  "100000 Hz, AM, VFO B, receiving"},
        PieceCase{"TheEmptyMemoryChannel", ifOf(0, '0', '2'), PieceKind::Answer,
                  "0 Hz, mode digit 0, memory channel 00, receiving"},
        PieceCase{"AnAnswerNotAskedFor", "FA00014195000;", PieceKind::OtherAnswer,
                  "an answer to nothing the probe asked"},
        PieceCase{"TheAnswerSentWithSevenBitsAndEvenParity",
                  "\xC9"
                  "D0\xB1"
                  "0\xBB",
                  PieceKind::Noise, "bytes that make no answer"},
        PieceCase{"BytesOfAWrongSpeedEndedByChance", std::string("\xE6\x80\x00\x1E;", 5),
                  PieceKind::Noise, "bytes that make no answer"},
        PieceCase{"AnAnswerLosingItsEnd", "ID010", PieceKind::Noise, "bytes that make no answer"},
        PieceCase{"LowerCaseLetters", "id010;", PieceKind::Noise, "bytes that make no answer"}),
    testing_support::CaseNameFromPrint());

// Both the head and the kind decide. "ID01;" is malformed but still came under the head of ID;, so
// it counts as the reply, whereas "ID;" and "ID010" have the same head and fail by kind, as echo
// and noise. A refusal carries no head, so it answers whichever command was sent.
TEST(ProbeReply, IsTheAnswerUnderTheCommandsHeadOrARefusal) {
  EXPECT_TRUE(repliesTo("ID010;", PieceKind::Answer, "ID;"));
  EXPECT_TRUE(repliesTo("ID01;", PieceKind::Malformed, "ID;"));
  EXPECT_TRUE(repliesTo("?;", PieceKind::Refusal, "IF;"));
  EXPECT_FALSE(repliesTo("IF00014195000     +000000000020000080;", PieceKind::Answer, "ID;"))
      << "an IF report sent unasked is no reply to ID;";
  EXPECT_FALSE(repliesTo("ID;", PieceKind::Echo, "ID;")) << "the echo is no reply";
  EXPECT_FALSE(repliesTo("ID010", PieceKind::Noise, "ID;"));
}

// The pieces stand in order of arrival, which matters where the headline names the first malformed
// one.
struct VerdictCase {
  const char* name;
  std::vector<std::string> pieces;
  ProbeVerdict verdict;
  std::string headline;
};

void PrintTo(const VerdictCase& c, std::ostream* out) {
  *out << c.name;
}

class ProbeVerdicts : public ::testing::TestWithParam<VerdictCase> {};

// The kinds come from judgePiece rather than from the table, so a change in how a piece is judged
// can fail cases here as well as in ProbePiece.
TEST_P(ProbeVerdicts, WeighEverythingThatCameBack) {
  const VerdictCase& c = GetParam();
  ProbeFindings findings;
  for (const std::string& piece : c.pieces) findings.add(piece, judgePiece(piece));
  EXPECT_EQ(findings.verdict(), c.verdict);
  EXPECT_EQ(findings.headline(), c.headline);
}

// The same text as ifOf(14195000): USB on VFO A, receiving. It is the good IF answer of the
// mixtures below.
const std::string kIf = "IF00014195000     +000000000020000080;";

// The rows fix which finding wins. An echo beats even good answers; next a good IF answer beats a
// refusal or a malformed answer; a refusal beats a malformed answer; and a malformed answer beats
// a good ID answer. The malformed headline takes the piece's meaning without its closing ", so not
// believed". With "ID01;" before ifOf(0), it is the ID answer's length that is named.
INSTANTIATE_TEST_SUITE_P(
    Mixtures, ProbeVerdicts,
    ::testing::Values(
        VerdictCase{"NothingCameBack", {}, ProbeVerdict::NoAnswer, "no answer at all"},
        VerdictCase{"BothAnswered", {"ID010;", kIf}, ProbeVerdict::Answered, "the radio answered"},
        VerdictCase{
            "AnIfAnswerAloneIsEnough", {"?;", kIf}, ProbeVerdict::Answered, "the radio answered"},
        VerdictCase{"AnEchoSpoilsEvenGoodAnswers",
                    {"ID;", "ID010;", "IF;", kIf},
                    ProbeVerdict::Echo,
                    "our own bytes came back"},
        VerdictCase{"RefusedBoth",
                    {"?;", "?;"},
                    ProbeVerdict::Refused,
                    "the radio refused the command (?;)"},
        VerdictCase{"ARefusalOutweighsAMalformedAnswer",
                    {"ID01;", "?;"},
                    ProbeVerdict::Refused,
                    "the radio refused the command (?;)"},
        VerdictCase{"AMalformedIfAnswer",
                    {"ID010;", "IF0002101234;"},
                    ProbeVerdict::Malformed,
                    "an answer without the radio's layout: IF answer of 12 characters, where the "
                    "radio gives 37"},
        VerdictCase{"AnIfAnswerBeyondTheDial",
                    {"ID010;", ifOf(145000000)},
                    ProbeVerdict::Malformed,
                    "an answer without the radio's layout: IF frequency 145000000 Hz is beyond "
                    "the radio's dial (30 MHz at most)"},
        VerdictCase{"TheFirstAnswerWithoutTheLayoutIsNamed",
                    {"ID01;", ifOf(0)},
                    ProbeVerdict::Malformed,
                    "an answer without the radio's layout: ID answer of 4 characters, where the "
                    "radio gives 5"},
        VerdictCase{"AGoodIfAnswerOutweighsOneBeyondTheDial",
                    {ifOf(145000000), kIf},
                    ProbeVerdict::Answered,
                    "the radio answered"},
        VerdictCase{"BytesOfAWrongSpeed",
                    {"\xE6\x80", "\xF8\x1E"},
                    ProbeVerdict::NoAnswerBytes,
                    "bytes that make no answer"},
        VerdictCase{"OnlyTheModelCode",
                    {"ID010;"},
                    ProbeVerdict::PartlyAnswered,
                    "the radio answered, but gave no IF answer"}),
    testing_support::CaseNameFromPrint());

TEST(ProbeVerdictTexts, EveryVerdictHasItsWordsAndACause) {
  // The list is kept by hand, so a new verdict is checked only once it is added here. NotOpened,
  // ClearToSendLow and LinkFailed appear in none of the mixtures above, which makes this the place
  // where their texts are tested.
  for (const ProbeVerdict verdict :
       {ProbeVerdict::Answered, ProbeVerdict::NotOpened, ProbeVerdict::ClearToSendLow,
        ProbeVerdict::LinkFailed, ProbeVerdict::Echo, ProbeVerdict::Refused,
        ProbeVerdict::Malformed, ProbeVerdict::NoAnswerBytes, ProbeVerdict::PartlyAnswered,
        ProbeVerdict::NoAnswer}) {
    const VerdictText text = verdictText(verdict);
    // The verdict's number is printed on failure because a headline of "unknown" would not tell
    // which verdict it was.
    EXPECT_NE(text.headline, "unknown") << static_cast<int>(verdict);
    EXPECT_FALSE(text.cause.empty()) << text.headline;
  }
  // This cause is compared whole, down to the option the user is told to try, so rewording it
  // means changing this text too; the other causes only have to be non-empty.
  EXPECT_EQ(verdictText(ProbeVerdict::ClearToSendLow).cause,
            "the radio is switched off, or the cable has no handshake lines: with a three-wire "
            "cable, try --handshake none");
}

}  // namespace
}  // namespace quorvan
