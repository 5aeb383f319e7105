// The layouts the program believes: the radio's own answers pass, and each way an answer can be
// malformed (a character short or too many, a letter where a digit stands, a value the radio
// never gives at a place the program reads) is caught, while the places the program does not
// read may hold anything.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/answer_layouts.hpp"
#include "support/case_names.hpp"
#include "support/radio_texts.hpp"

namespace quorvan {
namespace {

using testing::ifAnswer;
using testing::IfFields;

// One row of the table below, filled in declaration order by the aggregate initialisers there, so
// swapping or inserting fields means changing every row.
struct LayoutCase {
  // Names the case in the test listing by way of PrintTo. The texts have to stay distinct:
  // googletest refuses two cases of one suite whose generated names are equal and stops the
  // program before any test runs. A plain pointer is enough because the rows pass string literals,
  // which live as long as the program.
  const char* what;
  // A std::string rather than a char pointer because its length is part of what is tested: the row
  // with NUL at position 14 would otherwise end after 13 characters and fail for being short, not
  // for the NUL.
  std::string answer;  // as the radio sends it, without ";"
  // True means only that the layout passes, not that the program can use the value: FL123456, an
  // ID of another model and the refusal "?" are all expected to pass.
  bool believed;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it, googletest would print the raw bytes of the struct, pointers included,
// which make no stable name for a case.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.what;
}

// Holds no state, so the cases do not depend on each other or on their order. The class name ties
// the TEST_P body to the table that is instantiated for it.
class AnswerLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Runs once for each row and checks the verdict alone. Which fault is found, and in what words, is
// checked by AnswerFaults further down, so a new rule usually wants a row here and a pair there.
TEST_P(AnswerLayouts, BelieveOnlyTheRadiosOwnLayout) {
  // The answer is added to the failure message because the case name describes it only in words.
  EXPECT_EQ(hasRadioLayout(GetParam().answer), GetParam().believed) << GetParam().answer;
}

// The IF answer with one character replaced (positions count from 1, the head included).
std::string ifWith(std::size_t position, char c, const IfFields& fields = {}) {
  // The fields are applied first and the single character afterwards, so the replacement wins when
  // both touch the same place. The text has 37 characters and no semicolon.
  std::string text = ifAnswer(fields);
  // Replacing keeps the length, so a row built this way can only fail for the character itself.
  // The frequency fills positions 3 to 13, so ifWith(12, 'A') writes index 11, the last digit but
  // one: 00014195000 becomes 000141950A0. The position must lie between 1 and 37, as the index is
  // not checked: 0 would wrap round to a huge index.
  text[position - 1] = c;
  return text;
}

// Limits are tested in pairs, so that a bound moved by one step shows: 30000000 Hz passes and
// 30000001 fails, 30000 passes and 29999 fails. Some verdicts depend on two fields together: 0 Hz
// passes with function 2 but not with function 1, and mode 0 passes with function 2 at 0 Hz but
// not at the default 14195000 Hz. A changed rule should therefore keep both sides of its pair.
// Designated initialisers must follow the order in which IfFields declares its members, or the
// table does not compile.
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
        // Values no TS-450S reports, beside the real ones nearest to them.
        LayoutCase{"IF at the top of the dial", ifAnswer({.hz = 30000000}), true},
        LayoutCase{"IF 1 Hz past the top of the dial", ifAnswer({.hz = 30000001}), false},
        LayoutCase{"IF at 145 MHz", ifAnswer({.hz = 145000000}), false},
        LayoutCase{"IF with a digit changed to 114 MHz", ifAnswer({.hz = 114195000}), false},
        LayoutCase{"IF at the bottom of the dial", ifAnswer({.hz = 30000}), true},
        LayoutCase{"IF below the bottom of the dial", ifAnswer({.hz = 29999}), false},
        LayoutCase{"IF at 100 kHz under the specified range", ifAnswer({.hz = 100000}), true},
        LayoutCase{"IF at 500 kHz", ifAnswer({.hz = 500000, .function = '1'}), true},
        LayoutCase{"IF at 0 Hz on VFO A", ifAnswer({.hz = 0}), false},
        LayoutCase{"IF at 0 Hz on VFO B", ifAnswer({.hz = 0, .function = '1'}), false},
        LayoutCase{"IF of the empty memory channel", ifAnswer({.hz = 0, .function = '2'}), true},
        LayoutCase{"IF of the empty memory channel without a mode",
                   ifAnswer({.hz = 0, .mode = '0', .function = '2'}), true},
        LayoutCase{"IF of a memory channel at 900 Hz", ifAnswer({.hz = 900, .function = '2'}),
                   false},
        LayoutCase{"IF without a mode on a memory channel that holds one",
                   ifAnswer({.mode = '0', .function = '2'}), false},
        LayoutCase{"IF tone 38", ifAnswer({.toneNumber = "38"}), true},
        LayoutCase{"IF tone 00", ifAnswer({.toneNumber = "00"}), true},
        LayoutCase{"IF tone 39", ifAnswer({.toneNumber = "39"}), false},
        LayoutCase{"IF scan 2", ifWith(32, '2'), false},
        LayoutCase{"IF last place blank", ifWith(37, ' '), true},
        LayoutCase{"IF NUL among the blanks", ifWith(14, '\0'), false},
        LayoutCase{"IF ESC among the blanks", ifWith(17, '\x1B'), false},
        LayoutCase{"IF CSI among the blanks", ifWith(18, '\x9B'), false},
        LayoutCase{"IF tab in the place not read", ifWith(26, '\t'), false},
        LayoutCase{"FA at the top of the dial", "FA00030000000", true},
        LayoutCase{"FA at 145 MHz", "FA00145000000", false},
        LayoutCase{"FB at 0 Hz", "FB00000000000", false},
        LayoutCase{"FB at the bottom of the dial", "FB00000030000", true},
        LayoutCase{"MR at 145 MHz", "MR0 050014500000020008 ", false},
        LayoutCase{"MR tone 45", "MR0 050001419500020145 ", false},
        LayoutCase{"MR tone half blank", "MR0 05000141950002010  ", false},
        LayoutCase{"MR tone digits beside a blank flag", "MR0 050001419500020 08 ", true},
        LayoutCase{"MR bank ESC",
                   "MR0\x1B"
                   "050001419500020008 ",
                   false},
        LayoutCase{"TN 38", "TN38", true}, LayoutCase{"TN 00", "TN00", true},
        LayoutCase{"TN 39", "TN39", false}, LayoutCase{"FL", "FL007009", true},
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

// The words of a fault name the answer's head, the field and what stands there, in printable
// characters: they go into the probe's report and the byte trace.
TEST(AnswerFaults, NameTheHeadTheFieldAndWhatStandsThere) {
  // Each answer stands with the exact words expected, or nullopt where there is no fault, so
  // rewording a message means changing it here too. Character numbers count from 1 with the head
  // included: in FL0070A9 the A has index 6 and is reported at character 7. The carriage return is
  // expected as 0x0D, since printing it raw would break the line. Its literal is split in two
  // because a hex escape takes in every hex digit that follows: "\x0D7" would be read as one
  // escape, not as a byte and a 7.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {ifAnswer({}), std::nullopt},
      {"MR0 070000000000000000 ", std::nullopt},
      {"RM40010",
       "RM meter digit 4 is not one of the radio's meters (0 none, 1 SWR, 2 COMP, 3 ALC)"},
      {"FR3",
       "FR function digit 3 is not one of the radio's functions (0 VFO A, 1 VFO B, 2 "
       "memory)"},
      {"MD0", "MD mode digit 0 is not one of the radio's modes (1 to 7, 9)"},
      {"LK2", "LK on/off digit 2 is not 0 or 1"},
      {"PT6", "PT answer of 3 characters, where the radio gives 4"},
      {"FL0070A9", "FL 455 kHz filter code has A at character 7, not a digit"},
      {"SM00\x0D"
       "7",
       "SM reading has byte 0x0D at character 5, not a digit"},
      {"MR0 1700005890000510 x ", "MR tone number has x at character 22, not a digit or a blank"},
      {"MR0 170000589000050x   ", "MR tone flag x is not 0, 1 or a blank"},
      {"XY123", "no answer of the radio has this head"},
  };
  // Compares optionals, so an unexpected fault and a missing one both fail, not just a wrong
  // wording. EXPECT_EQ lets the loop go on after a failure, and the streamed answer tells which
  // pair it was.
  for (const auto& [answer, fault] : cases) EXPECT_EQ(answerFault(answer), fault) << answer;
}

}  // namespace
}  // namespace quorvan
