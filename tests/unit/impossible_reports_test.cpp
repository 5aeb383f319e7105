// Reports no TS-450S can give are not believed, however well they are shaped: a frequency off
// the radio's dial (145 MHz; 114 195 000 Hz, one digit changed on the line; 0 Hz on a VFO), a
// mode, function or flag digit the radio has not, a tone it has not, a control character where
// the radio leaves a blank. After one, the panel is, cell for cell, what the last good report
// painted (no stray memory row), the shared port's clients are told the last good frequency,
// and the port is given a note naming the answer and the field at fault, for the byte trace.
// Beside them stand their sound twins, the real reports nearest to them (the empty memory
// channel, 30 MHz, 500 kHz, a dial under 500 kHz), which are shown as the radio says them.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/case_names.hpp"
#include "support/program_fixture.hpp"
#include "support/radio_texts.hpp"
#include "support/screen_checks.hpp"

namespace quorvan::testing {
namespace {

using Notes = std::vector<std::string>;

// The report of the fields with one character replaced (positions count from 1, the head
// included).
std::string ifWith(std::size_t position, char c, IfFields fields = {}) {
  std::string text = ifAnswer(fields);
  text[position - 1] = c;
  return text;
}

std::string noteOf(const std::string& answer, const std::string& fault) {
  return "not believed: \"" + answer + ";\" (" + fault + ")";
}

const std::string kBlankRow(41, ' ');

struct ImpossibleCase {
  const char* what;
  std::string answer;  // as the radio sends it, without ";"
  std::string fault;   // as the note names it
};

void PrintTo(const ImpossibleCase& c, std::ostream* out) {
  *out << c.what;
}

// The radio is shared and has reported 14.195 MHz USB on VFO A (the fixture's default report).
class ImpossibleReports : public ProgramTest, public ::testing::WithParamInterface<ImpossibleCase> {
 protected:
  void SetUp() override {
    startSharingOnCom1();
    client = connect();
    writes();
    ASSERT_EQ(radio.takeSerialNotes(), Notes{});
    ASSERT_EQ(textAndColours(screen(), 4, 48, " 14.195.00", 15, 0), "ok");
    ASSERT_EQ(row(6, 37, 41), kBlankRow);
  }
  ClientId client = 0;
};

TEST_P(ImpossibleReports, LeaveThePanelAsTheLastGoodReportPaintedIt) {
  const Screen before = screen();
  send(GetParam().answer + ";");
  EXPECT_EQ(sameMainDisplay(screen(), before), "ok");
  EXPECT_EQ(textAndColours(screen(), 4, 48, " 14.195.00", 15, 0), "ok");
  EXPECT_EQ(row(6, 37, 41), kBlankRow) << "nothing stray on the memory row";
  EXPECT_EQ(radio.takeSerialNotes(), Notes{noteOf(GetParam().answer, GetParam().fault)});
  // Whatever completes next repaints from the answers kept: the good ones still.
  send("FL007009;");
  EXPECT_EQ(sameMainDisplay(screen(), before), "ok");
  EXPECT_EQ(writes(), std::vector<std::string>{}) << "a status is known: nothing is asked again";
}

TEST_P(ImpossibleReports, LeaveTheSharedPortWithTheLastGoodFrequency) {
  send(GetParam().answer + ";");
  EXPECT_EQ(ask(client, "f\n"), "14195000\n");
  EXPECT_EQ(ask(client, "v\n"), "VFOA\n");
  EXPECT_EQ(writes(), std::vector<std::string>{});
}

IfFields on(long long hz, char function = '0') {
  return IfFields{.hz = hz, .function = function};
}

INSTANTIATE_TEST_SUITE_P(
    Radio, ImpossibleReports,
    ::testing::Values(
        // These once showed 45.000.00, and 14.195.00 on the panel while the shared port told
        // every logger 114 MHz.
        ImpossibleCase{"145 MHz", ifAnswer(on(145000000)),
                       "IF frequency 145000000 Hz is beyond the radio's dial (30 MHz at most)"},
        ImpossibleCase{"114 195 000 Hz, one digit changed", ifAnswer(on(114195000)),
                       "IF frequency 114195000 Hz is beyond the radio's dial (30 MHz at most)"},
        ImpossibleCase{"1 Hz past the top of the dial", ifAnswer(on(30000001, '1')),
                       "IF frequency 30000001 Hz is beyond the radio's dial (30 MHz at most)"},
        // This once turned 14.195.00 into 04.195.00 and painted an empty memory row.
        ImpossibleCase{"0 Hz on VFO A", ifAnswer(on(0)),
                       "IF frequency 0 Hz on VFO A: only an empty memory channel reports 0 Hz"},
        ImpossibleCase{"0 Hz on VFO B", ifAnswer(on(0, '1')),
                       "IF frequency 0 Hz on VFO B: only an empty memory channel reports 0 Hz"},
        ImpossibleCase{"below the bottom of the dial", ifAnswer(on(29999)),
                       "IF frequency 29999 Hz is below the radio's dial (30 kHz at least)"},
        ImpossibleCase{"a memory channel of 500 Hz", ifAnswer(on(500, '2')),
                       "IF frequency 500 Hz is below the radio's dial (30 kHz at least)"},
        ImpossibleCase{"mode 0 on a VFO", ifAnswer({.mode = '0'}),
                       "IF mode digit 0 (no mode) comes only with an empty memory channel"},
        ImpossibleCase{"mode 8", ifAnswer({.mode = '8'}),
                       "IF mode digit 8 is not one of the radio's modes (1 to 7, 9; 0 for an "
                       "empty channel)"},
        ImpossibleCase{"function 3", ifAnswer({.function = '3'}),
                       "IF function digit 3 is not one of the radio's functions (0 VFO A, 1 VFO "
                       "B, 2 memory)"},
        ImpossibleCase{"split 2", ifAnswer({.split = '2'}), "IF split flag 2 is not 0 or 1"},
        ImpossibleCase{"RIT 7", ifAnswer({.rit = '7'}), "IF RIT flag 7 is not 0 or 1"},
        ImpossibleCase{"XIT a letter", ifAnswer({.xit = 'X'}), "IF XIT flag X is not 0 or 1"},
        ImpossibleCase{"transmit flag 2", ifAnswer({.txRx = '2'}),
                       "IF transmit flag 2 is not 0 or 1"},
        ImpossibleCase{"scan 5", ifAnswer({.scan = '5'}), "IF scan flag 5 is not 0 or 1"},
        ImpossibleCase{"tone flag 3", ifAnswer({.toneFlag = '3'}), "IF tone flag 3 is not 0 or 1"},
        ImpossibleCase{"tone 39", ifAnswer({.toneNumber = "39"}),
                       "IF tone number 39 is not one of the radio's tones (00 to 38)"},
        ImpossibleCase{"offset without its sign", ifWith(19, '0'),
                       "IF offset sign 0 is not + or -"},
        ImpossibleCase{"channel with a letter", ifAnswer({.channel = "0O"}),
                       "IF memory channel has O at character 28, not a digit"},
        ImpossibleCase{"NUL among the blanks", ifWith(14, '\0'),
                       "IF place 14 (not used) holds byte 0x00, not a printable character"},
        ImpossibleCase{"ESC among the blanks", ifWith(16, '\x1B'),
                       "IF place 16 (not used) holds byte 0x1B, not a printable character"},
        ImpossibleCase{"CSI among the blanks", ifWith(18, '\x9B'),
                       "IF place 18 (not used) holds byte 0x9B, not a printable character"},
        ImpossibleCase{"DEL in the last place", ifWith(37, '\x7F'),
                       "IF place 37 (not used) holds byte 0x7F, not a printable character"}),
    testing_support::CaseNameFromPrint());

struct SoundCase {
  const char* what;
  std::string answer;
  int row;  // where the frequency stands, from column 48
  std::string shown;
  int colour;
  std::optional<std::string> rigctlFrequency;  // what `f` answers, on a VFO
};

void PrintTo(const SoundCase& c, std::ostream* out) {
  *out << c.what;
}

class SoundReports : public ProgramTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundReports, AreShownAsTheRadioSaysThem) {
  const SoundCase& c = GetParam();
  startSharingOnCom1();
  const ClientId client = connect();
  writes();
  send(c.answer + ";");
  EXPECT_EQ(textAndColours(screen(), c.row, 48, c.shown, c.colour, 0), "ok");
  EXPECT_EQ(radio.takeSerialNotes(), Notes{});
  if (c.rigctlFrequency) {
    EXPECT_EQ(ask(client, "f\n"), *c.rigctlFrequency + "\n");
  }
}

// The empty channel's placeholder up to the split marker's column.
const std::string kEmptyChannelText = "   .   .   ";

INSTANTIATE_TEST_SUITE_P(
    Radio, SoundReports,
    ::testing::Values(
        SoundCase{"the top of the dial", ifAnswer(on(30000000)), 4, " 30.000.00", 15, "30000000"},
        SoundCase{"500 kHz", ifAnswer(on(500000, '1')), 5, "   .500.00", 15, "500000"},
        // Below the radio's specified 500 kHz, where its dial still goes.
        SoundCase{"100 kHz", ifAnswer(on(100000)), 4, "   .100.00", 15, "100000"},
        SoundCase{"FSK-R", ifAnswer({.mode = '9'}), 4, " 14.195.00", 15, "14195000"},
        SoundCase{"tone 38 in FM", ifAnswer({.mode = '4', .toneNumber = "38"}), 4, " 14.195.00", 15,
                  "14195000"},
        SoundCase{"tone 00", ifAnswer({.toneNumber = "00"}), 4, " 14.195.00", 15, "14195000"},
        // Hamlib's simulator of the radio fills them with digits.
        SoundCase{"digits where the radio leaves blanks", ifWith(14, '0', on(7050000)), 4,
                  "  7.050.00", 15, "7050000"},
        SoundCase{"the empty memory channel", ifAnswer({.hz = 0, .channel = "05", .function = '2'}),
                  6, kEmptyChannelText, 7, std::nullopt},
        SoundCase{"the empty memory channel without a mode",
                  ifAnswer({.hz = 0, .channel = "05", .mode = '0', .function = '2'}), 6,
                  kEmptyChannelText, 7, std::nullopt}),
    testing_support::CaseNameFromPrint());

TEST_F(ProgramTest, TheEmptyMemoryChannelIsShownWithItsNumberAndNoMode) {
  startOnCom1();
  radioReports({});
  radioReports({.hz = 0, .channel = "05", .mode = '0', .function = '2'});
  EXPECT_EQ(row(6, 39, 9), "M.CH 05 -");
  EXPECT_EQ(row(6, 72, 5), "     ") << "no mode is shown for a channel without one";
  EXPECT_EQ(row(4, 48, 10), " 14.195.00") << "VFO A keeps its last frequency";
}

// An MR answer for the receive part of a channel: its number, frequency, mode, lockout off, tone
// flag and tone number.
std::string memoryAnswer(const std::string& channel, long long hz, char mode, char toneFlag,
                         const std::string& tone) {
  char frequency[16];
  std::snprintf(frequency, sizeof frequency, "%011lld", hz);
  return "MR0 " + channel + frequency + mode + '0' + toneFlag + tone + ' ';
}

// The other answers the panel paints a frequency from: the VFO it does not show, read back for a
// client of the shared port, and the memory channel's contents.
struct OtherCase {
  const char* what;
  IfFields status;
  std::string impossible;
  std::string fault;
  std::string twin;
  int row;
  std::string twinShown;
};

void PrintTo(const OtherCase& c, std::ostream* out) {
  *out << c.what;
}

class OtherAnswersOffTheDial : public ProgramTest,
                               public ::testing::WithParamInterface<OtherCase> {};

TEST_P(OtherAnswersOffTheDial, PaintNothingWhereTheirTwinsPaint) {
  const OtherCase& c = GetParam();
  startOnCom1();
  radioReports(c.status);
  const Screen before = screen();
  send(c.impossible + ";");
  EXPECT_EQ(sameMainDisplay(screen(), before), "ok");
  EXPECT_EQ(radio.takeSerialNotes(), Notes{noteOf(c.impossible, c.fault)});
  send(c.twin + ";");
  EXPECT_EQ(row(c.row, 48, 10), c.twinShown);
  EXPECT_EQ(radio.takeSerialNotes(), Notes{});
}

INSTANTIATE_TEST_SUITE_P(
    Radio, OtherAnswersOffTheDial,
    ::testing::Values(
        OtherCase{"VFO A at 145 MHz", on(7050000, '1'), "FA00145000000",
                  "FA frequency 145000000 Hz is beyond the radio's dial (30 MHz at most)",
                  "FA00021000000", 4, " 21.000.00"},
        OtherCase{"VFO B at 0 Hz", on(7050000), "FB00000000000",
                  "FB frequency 0 Hz is below the radio's dial (30 kHz at least)", "FB00000100000",
                  5, "   .100.00"},
        OtherCase{"a memory channel at 114 MHz", IfFields{.channel = "05"},
                  memoryAnswer("05", 114195000, '2', '0', "08"),
                  "MR frequency 114195000 Hz is beyond the radio's dial (30 MHz at most)",
                  memoryAnswer("05", 30000000, '2', '0', "08"), 6, " 30.000.00"},
        OtherCase{"a memory channel with tone 45", IfFields{.channel = "05"},
                  memoryAnswer("05", 7050000, '4', '1', "45"),
                  "MR tone number 45 is not one of the radio's tones (00 to 38)",
                  memoryAnswer("05", 7050000, '4', '1', "08"), 6, "  7.050.00"},
        // Some radios leave the tone fields of a channel blank; never half of them.
        OtherCase{"a memory channel with half its tone blank", IfFields{.channel = "05"},
                  memoryAnswer("05", 7050000, '4', '1', " 8"),
                  "MR tone number \" 8\" is neither two digits nor two blanks",
                  memoryAnswer("05", 7050000, '4', ' ', "  "), 6, "  7.050.00"}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan::testing
