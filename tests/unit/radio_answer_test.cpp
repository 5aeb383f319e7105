// Each of the radio's answers read once into values, as the receive side reads it at its ";":
// what every head says, the quirks the panel keeps (a zero offset's sign, an MR answer's blank
// tone), and what the latest reports keep between answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/answer_assembly.hpp"
#include "support/radio_texts.hpp"

namespace quorvan {
namespace {

// What the receive side makes of the text: the last answer completed, read.
RadioAnswer heard(Reception& rx, std::string_view text) {
  for (char c : text) {
    // takeCharacter returns true at the ";" that completes an answer. The caller then empties
    // rxBuffer, so that the next answer in the same text does not run on from the one just read.
    if (takeCharacter(rx, c)) rx.rxBuffer.clear();
  }
  return rx.answer;
}

// Uses a Reception of its own for the call, so nothing left by an earlier text can show in the
// result.
RadioAnswer heard(std::string_view text) {
  Reception rx;
  return heard(rx, text);
}

// ifAnswer gives the report without its ";", so it is added here to complete the answer. std::get
// throws when the text was not read as an IfReport, so a rejected report fails the test instead of
// passing as default values.
IfReport status(const testing::IfFields& fields) {
  return std::get<IfReport>(heard(testing::ifAnswer(fields) + ";"));
}

TEST(RadioAnswer, EveryHeadReadsAsWhatItSays) {
  struct Case {
    const char* sent;
    RadioAnswer read;
  };
  // In the first MR text, "1" is the transmit part, "17" the channel, "00014195000" the frequency,
  // "3" the mode and "08" the tone number. A blank tone field must read as an empty toneNumber,
  // while a written "00" must read as 0; the last two MR cases hold these apart.
  const std::vector<Case> cases = {
      {"?;", Refusal{}},
      {"FA00014195000;", VfoFrequency{Vfo::A, 14'195'000}},
      {"FB00007050010;", VfoFrequency{Vfo::B, 7'050'010}},
      {"FL007010;", FilterReport{7, 10}},
      {"PT12;", PitchReport{12}},
      {"SM0105;", SMeterReport{105}},
      {"RM30028;", MeterReport{3, 28}},
      {"ID010;", ModelReport{10}},
      {"FR2;", FunctionReport{false, RadioFunction::Memory}},
      {"FT1;", FunctionReport{true, RadioFunction::VfoB}},
      {"AI1;", SwitchReport{RadioSwitch::AutoInformation, true}},
      {"FS1;", SwitchReport{RadioSwitch::FineStep, true}},
      {"LK0;", SwitchReport{RadioSwitch::Lock, false}},
      {"MX1;", SwitchReport{RadioSwitch::Aip, true}},
      {"RT1;", SwitchReport{RadioSwitch::Rit, true}},
      {"SC0;", SwitchReport{RadioSwitch::Scan, false}},
      {"TO1;", SwitchReport{RadioSwitch::ToneEncode, true}},
      {"XT1;", SwitchReport{RadioSwitch::Xit, true}},
      {"MC 17;", ChannelReport{17}},
      {"MD7;", ModeReport{Mode::CwReverse}},
      {"SH07;", SlopeReport{true, 7}},
      {"SL11;", SlopeReport{false, 11}},
      {"TN38;", ToneReport{38}},
      {"MR1 170001419500030108 ;", MemoryReport{.transmitPart = true,
                                                .channel = 17,
                                                .hertz = 14'195'000,
                                                .mode = Mode::Cw,
                                                .toneNumber = 8}},
      // Some radios leave a channel's tone fields blank.
      {"MR0 1700005890000510   ;",
       MemoryReport{.channel = 17, .hertz = 5'890'000, .mode = Mode::Am, .toneNumber = {}}},
      {"MR0 070000000000000000 ;", MemoryReport{.channel = 7, .toneNumber = 0}},
      // Nothing to read: an empty answer, a malformed one, one the radio does not give.
      {";", std::monostate{}},
      {"FL0070;", std::monostate{}},
      {"PT5x;", std::monostate{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // Comparing the variants checks both which kind of report was read and its fields, so FR2 read
    // as an FT report would fail here.
    EXPECT_EQ(heard(c.sent), c.read);
  }
}

TEST(RadioAnswer, TheIfReportGivesEachFieldItsValue) {
  // Neighbouring switches get different values where possible: rit is '1' and xit '0', so reading
  // one in place of the other fails. The offset "-0150" must give both -150 and the negative flag.
  const IfReport r = status({.hz = 7'050'000,
                             .offset = "-0150",
                             .rit = '1',
                             .xit = '0',
                             .channel = "34",
                             .txRx = '1',
                             .mode = '4',
                             .function = '1',
                             .scan = '1',
                             .split = '1',
                             .toneFlag = '1',
                             .toneNumber = "12"});
  EXPECT_EQ(r, (IfReport{.hertz = 7'050'000,
                         .offsetHz = -150,
                         .offsetNegative = true,
                         .rit = true,
                         .xit = false,
                         .channel = 34,
                         .transmitting = true,
                         .mode = Mode::Fm,
                         .function = RadioFunction::VfoB,
                         .scan = true,
                         .split = true,
                         .tone = true,
                         .toneNumber = 12}));
}

TEST(RadioAnswer, AZeroOffsetKeepsTheSignItCameWith) {
  // An integer has no negative zero, so "-0000" and "+0000" both give offsetHz 0. The sign
  // survives in offsetNegative alone.
  EXPECT_TRUE(status({.offset = "-0000"}).offsetNegative);
  EXPECT_EQ(status({.offset = "-0000"}).offsetHz, 0);
  EXPECT_FALSE(status({.offset = "+0000"}).offsetNegative);
}

TEST(RadioAnswer, AnEmptyMemoryChannelReportsNoFrequencyAndNoMode) {
  const IfReport r = status({.hz = 0, .channel = "07", .mode = '0', .function = '2'});
  EXPECT_EQ(r.hertz, 0);
  EXPECT_EQ(r.mode, Mode::None);
  EXPECT_EQ(r.function, RadioFunction::Memory);
  EXPECT_EQ(r.channel, 7);
}

TEST(RadioReports, KeepTheLastBelievedStatusFiltersAndPitchUntilTheNextOfEach) {
  Reception rx;
  EXPECT_EQ(rx.reports.status, std::nullopt);
  heard(rx, testing::ifAnswer({.hz = 3'573'000}) + ";FL007009;PT06;");
  // These two answers are read as well, but they are neither status, filters nor pitch and must
  // leave those three reports as they were.
  heard(rx, "SM0012;ID010;");
  ASSERT_TRUE(rx.reports.status.has_value());
  EXPECT_EQ(rx.reports.status->hertz, 3'573'000);
  EXPECT_EQ(rx.reports.filters, (FilterReport{7, 9}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{6});
  // An answer not believed tells nothing: the reports keep the last good word.
  heard(rx, "FL00700;PT6;IF0001419;");
  // FL00700 has five digits instead of six, PT6 one instead of two, and the IF text stops early.
  // Each is completed by its ";" and still must not replace the report kept from before.
  EXPECT_EQ(rx.reports.status->hertz, 3'573'000);
  EXPECT_EQ(rx.reports.filters, (FilterReport{7, 9}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{6});
  heard(rx, testing::ifAnswer({}) + ";FL002002;PT12;");
  EXPECT_EQ(rx.reports.status->hertz, 14'195'000);
  EXPECT_EQ(rx.reports.filters, (FilterReport{2, 2}));
  EXPECT_EQ(rx.reports.pitch, PitchReport{12});
}

TEST(RadioReports, WhileAnAnswerArrivesTheLastWholeOneIsWhatIsKnown) {
  Reception rx;
  heard(rx, testing::ifAnswer({.hz = 7'050'000}) + ";");
  const std::string next = testing::ifAnswer({});
  for (char c : next) {
    // No character before the ";" completes the answer, so the report with 7050000 stays readable
    // through the whole arrival of the next one.
    EXPECT_FALSE(takeCharacter(rx, c));
    EXPECT_EQ(rx.reports.status->hertz, 7'050'000);
  }
  EXPECT_TRUE(takeCharacter(rx, ';'));
  EXPECT_EQ(rx.reports.status->hertz, 14'195'000);
}

}  // namespace
}  // namespace quorvan
