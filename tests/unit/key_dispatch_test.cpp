// Keys in, the radio's text out: each key press sends its command followed by the poll
// batch in one write.
#include <gtest/gtest.h>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

// One key press and the whole text it must put on the wire. The text is compared as a single
// write, so a command sent apart from its poll batch fails just as a wrong command does.
struct KeyCase {
  const char* name;
  KeyCode key;
  const char* sent;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase; without it a failing case prints as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

KeyCode plain(char c) {
  return KeyCode::plain(c);
}
KeyCode ext(std::uint8_t s) {
  return KeyCode::extended(s);
}

class KeyToRadioText : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyToRadioText, SendsThePresetAheadOfThePollBatch) {
  startOnCom1();
  radioReports({});
  // Each call hands over what was written since the call before, so dropping the result here
  // leaves the comparison below with this key's write alone.
  writes();
  radio.press(GetParam().key);
  radio.settle();
  EXPECT_EQ(writes(), (std::vector<std::string>{GetParam().sent}));
}

// A key without a command, such as k, Home or a digit, still brings one poll batch. F10 gives
// "tx;" here because the IF answer sent before it reports receiving.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyToRadioText,
    ::testing::Values(
        KeyCase{"F6", ext(scan::kF6), "rd;FL;PT;FS;IF;"},
        KeyCase{"F7", ext(scan::kF7), "ru;FL;PT;FS;IF;"},
        KeyCase{"F8", ext(scan::kF8), "rc;FL;PT;FS;IF;"},
        KeyCase{"M", plain('M'), "sm;FL;PT;FS;IF;"}, KeyCase{"m", plain('m'), "sm;FL;PT;FS;IF;"},
        KeyCase{"V", plain('V'), "vr;FL;PT;FS;IF;"}, KeyCase{"z", plain('z'), "id;FL;PT;FS;IF;"},
        KeyCase{"F10Receiving", ext(scan::kF10), "tx;FL;PT;FS;IF;"},
        KeyCase{"k", plain('k'), "FL;PT;FS;IF;"}, KeyCase{"Enter", plain('\r'), "FL;PT;FS;IF;"},
        KeyCase{"Home", ext(scan::kHome), "FL;PT;FS;IF;"},
        KeyCase{"Digit", plain('5'), "FL;PT;FS;IF;"},
        KeyCase{"Escape", plain('\x1b'), "FL;PT;FS;IF;"}, KeyCase{"F11", ext(133), "FL;PT;FS;IF;"},
        KeyCase{"Insert", ext(scan::kInsert), "FL;PT;FS;IF;"},
        KeyCase{"AltQ", ext(scan::kAltQ), "FL;PT;FS;IF;"},
        KeyCase{"Letter", plain('y'), "FL;PT;FS;IF;"}),
    testing_support::CaseNameFromPrint());

TEST_F(ProgramTest, F10WhileTransmittingSendsReceive) {
  startOnCom1();
  radioReports({.txRx = '1'});
  writes();
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), (std::vector<std::string>{"rx;FL;PT;FS;IF;"}));
}

// With no IF answer yet there is no state to toggle from, so neither "tx;" nor "rx;" may be
// guessed.
TEST_F(ProgramTest, F10BeforeAnyIfAnswerAddsNothing) {
  startOnCom1();
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), (std::vector<std::string>{"FL;PT;FS;IF;"}));
}

// The whole answer says '0' and the partial one '1': taking the partial digit would send "rx;"
// instead.
TEST_F(ProgramTest, F10GoesByTheLastWholeIfAnswerNotOneStillArriving) {
  startOnCom1();
  radioReports({.txRx = '0'});
  // Twenty-nine characters of an IF answer reporting "transmitting"; its ";" has not come.
  send(ifAnswer({.txRx = '1'}).substr(0, 29));
  writes();
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), (std::vector<std::string>{"tx;FL;PT;FS;IF;"}));
}

TEST_F(ProgramTest, WithNoKeyPressedTheRadioIsPolledOnceOnly) {
  startOnCom1();
  radioReports({});
  // Besides the poll, the first IF report brings one question for the rows out of use.
  EXPECT_EQ(writes(), (std::vector<std::string>{kRowQueriesOnVfoA}));
  send("FL007009;PT06;FS0;MR0 000001419500020008 ;FB00007050000;" + ifAnswer({}) + ";");
  EXPECT_TRUE(writes().empty());
}

// The "v" must be dropped, not queued: "vr;" appears in neither write, and the later "z" shows
// that keys are still taken.
TEST_F(ProgramTest, ASecondKeyTypedDuringTheFirstIsDiscarded) {
  startOnCom1();
  radioReports({});
  writes();
  type("Mv");
  EXPECT_EQ(writes(), (std::vector<std::string>{"sm;FL;PT;FS;IF;"}));
  type("z");
  EXPECT_EQ(writes(), (std::vector<std::string>{"id;FL;PT;FS;IF;"}));
}

// Starting the loop again writes "if;" and the poll batch separately; a command kept over from F6
// would show up as a second "rd;".
TEST_F(ProgramTest, ACommandIsSentOnceEvenWhenTheNextKeyWaitIsAbandoned) {
  startOnCom1();
  pressScan(scan::kF6);
  EXPECT_EQ(writes(), (std::vector<std::string>{"rd;FL;PT;FS;IF;"}));
  // An answer before the first IF answer abandons the key wait and starts the loop again.
  send("FL007009;");
  EXPECT_EQ(writes(), (std::vector<std::string>{"if;", "FL;PT;FS;IF;"}));
}

}  // namespace
}  // namespace quorvan::testing
