// The layouts the program believes: the radio's own answers pass, and each way an answer can be
// malformed (a character short or too many, a letter where a digit stands, a value the radio
// never gives at a place the program reads) is caught, while the places the program does not
// read may hold anything.
#include <gtest/gtest.h>

#include <string>

#include "protocol/answer_layouts.hpp"
#include "support/case_names.hpp"
#include "support/radio_texts.hpp"

namespace quorvan {
namespace {

using testing::ifAnswer;
using testing::IfFields;

struct LayoutCase {
  // PrintTo prints this text alone for a case, so it has to tell the rows apart, such as "IF split
  // 5" from "IF function 3".
  const char* what;
  std::string answer;  // as the radio sends it, without ";"
  // True for a well-formed answer, not for a meaningful one: "FL123456" and "ID009" are believed
  // because their digits stand where digits belong.
  bool believed;
};

// GoogleTest finds this through the namespace of LayoutCase, so the two must stay together.
// Without it a case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.what;
}

class AnswerLayouts : public ::testing::TestWithParam<LayoutCase> {};

// The answer goes into the failure message because the case name only describes it. Both verdicts
// run through the same comparison, so a layout check that refused everything would fail here as
// surely as one that took everything.
TEST_P(AnswerLayouts, BelieveOnlyTheRadiosOwnLayout) {
  EXPECT_EQ(hasRadioLayout(GetParam().answer), GetParam().believed) << GetParam().answer;
}

// The IF answer with one character replaced (positions count from 1, the head included).
std::string ifWith(std::size_t position, char c, const IfFields& fields = {}) {
  // Starts from a whole answer of 37 characters, so the changed place is the one difference and a
  // refusal can be traced to it.
  std::string text = ifAnswer(fields);
  // Position 3 is the first digit after "IF" and lies at index 2. The position must be from 1 to
  // 37: 0 would wrap round to a huge index, and nothing here checks it.
  text[position - 1] = c;
  return text;
}

// The positions used for IF follow its fields: frequency 3 to 13, five blanks 14 to 18, offset
// sign 19 and digits 20 to 23, RIT 24, XIT 25, transmit flag 29, mode 30, function 31, split 33,
// tone flag 34 and last place 37. Position 14 may hold "0" and position 37 "Z", while "0" at 19 is
// refused because a sign belongs there. The other heads are tried with their own lengths and
// ranges: "LK1" would be in range where "LK2" is not, "FR2" passes and "FT3" does not.
INSTANTIATE_TEST_SUITE_P(
    Heads, AnswerLayouts,
    ::testing::Values(
        LayoutCase{"IF as the radio sends it", ifAnswer({}), true},
        LayoutCase{"IF on memory split transmitting with RIT and tone",
                   ifAnswer({.hz = 29620000,
                             .offset = "-0120",
                             .rit = '1',
                             .channel = "10",
                             .txRx = '1',
                             .mode = '4',
                             .function = '2',
                             .split = '1',
                             .toneFlag = '1',
                             .toneNumber = "38"}),
                   true},
        LayoutCase{"IF with its unused places filled", ifWith(14, '0', {}), true},
        LayoutCase{"IF last place not used", ifWith(37, 'Z'), true},
        LayoutCase{"IF one short", ifAnswer({}).substr(0, 36), false},
        LayoutCase{"IF one too many", ifAnswer({}) + "0", false},
        LayoutCase{"IF cut after the frequency", "IF0002101234", false},
        LayoutCase{"IF with a letter in the frequency", ifWith(12, 'A'), false},
        LayoutCase{"IF with a blank in the frequency", ifWith(3, ' '), false},
        LayoutCase{"IF offset without its sign", ifWith(19, '0'), false},
        LayoutCase{"IF offset digit a letter", ifWith(22, 'x'), false},
        LayoutCase{"IF RIT neither on nor off", ifWith(24, '2'), false},
        LayoutCase{"IF XIT neither on nor off", ifWith(25, '9'), false},
        LayoutCase{"IF channel not a number", ifWith(27, '*'), false},
        LayoutCase{"IF transmit flag 2", ifWith(29, '2'), false},
        LayoutCase{"IF mode CW R", ifWith(30, '7'), true},
        LayoutCase{"IF mode FSK R", ifWith(30, '9'), true},
        LayoutCase{"IF mode 0 no mode", ifWith(30, '0'), false},
        LayoutCase{"IF mode 8 no mode of this radio", ifWith(30, '8'), false},
        LayoutCase{"IF function 3", ifWith(31, '3'), false},
        LayoutCase{"IF split 5", ifWith(33, '5'), false},
        LayoutCase{"IF tone flag a letter", ifWith(34, 'T'), false},
        LayoutCase{"IF tone number a blank", ifWith(36, ' '), false},
        LayoutCase{"FL", "FL007009", true},
        LayoutCase{"FL with a code no table knows", "FL123456", true},
        LayoutCase{"FL short", "FL00700", false}, LayoutCase{"FL long", "FL00200299", false},
        LayoutCase{"FL letter", "FL0070A9", false}, LayoutCase{"PT", "PT06", true},
        LayoutCase{"PT short", "PT6", false}, LayoutCase{"PT long", "PT006", false},
        LayoutCase{"SM", "SM0015", true}, LayoutCase{"SM short", "SM009", false},
        LayoutCase{"SM letter", "SM00x7", false}, LayoutCase{"RM", "RM20012", true},
        LayoutCase{"RM without a meter", "RM00000", true},
        LayoutCase{"RM meter 4", "RM40010", false}, LayoutCase{"RM short", "RM1003", false},
        LayoutCase{"MR", "MR0 050001419500020008 ", true},
        LayoutCase{"MR empty channel", "MR0 070000000000000000 ", true},
        LayoutCase{"MR with blank tone fields", "MR0 1700005890000510   ", true},
        LayoutCase{"MR short", "MR0 05000141950002000", false},
        LayoutCase{"MR letter in the frequency", "MR0 05000141950X020008 ", false},
        LayoutCase{"MR mode 8", "MR0 050001419500080008 ", false}, LayoutCase{"ID", "ID010", true},
        LayoutCase{"ID of another model", "ID009", true}, LayoutCase{"ID long", "ID0105", false},
        LayoutCase{"ID letter", "ID0x9", false}, LayoutCase{"MX LK FS", "FS1", true},
        LayoutCase{"MX long", "MX1X", false}, LayoutCase{"LK 2", "LK2", false},
        LayoutCase{"FA", "FA00014195000", true}, LayoutCase{"FB short", "FB0000705000", false},
        LayoutCase{"FR memory", "FR2", true}, LayoutCase{"FT 3", "FT3", false},
        LayoutCase{"MC", "MC 05", true}, LayoutCase{"MD FSK", "MD6", true},
        LayoutCase{"MD 8", "MD8", false}, LayoutCase{"refusal", "?", true},
        LayoutCase{"refusal with more", "?x", false}, LayoutCase{"unknown head", "XY123", false},
        LayoutCase{"empty", "", false}, LayoutCase{"head alone", "IF", false},
        LayoutCase{"lower case", "fl007009", false}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan
