// The levels and functions of the radio on the rigctl port, as a NET rigctl client reads and
// sets them: its lines in, the radio's bytes out and the radio's answers in, the client's
// answers and the panel read back. And the listings beside what Hamlib's rigctld for the TS-450S
// lists (tests/rigctl/recorded/rigctld-2003-listings.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;

class SharedLevels : public ProgramTest {
 protected:
  // The radio has answered the panel's pitch queries (of the start batch and the poll batch).
  void SetUp() override {
    startSharingOnCom1();
    send("PT06;PT06;");
  }
};

// --- reads ------------------------------------------------------------------------------------

struct LevelRead {
  std::string caseName;
  IfFields radio;            // the radio's last report
  std::string request;       // the client's line
  Writes asked;              // what the radio is asked for it
  std::string radioAnswers;  // and answers
  std::string answered;      // the client's answer
};

void PrintTo(const LevelRead& c, std::ostream* os) {
  *os << c.caseName;
}

class SharedLevelReads : public SharedLevels, public ::testing::WithParamInterface<LevelRead> {};

TEST_P(SharedLevelReads, AskTheRadioWhatTheViewLacksAndAnswerInHamlibsUnits) {
  const LevelRead& c = GetParam();
  radioReports(c.radio);
  const ClientId client = connect();
  const std::string first = ask(client, c.request);
  EXPECT_EQ(writes(), c.asked);
  if (!c.radioAnswers.empty()) {
    EXPECT_EQ(first, "") << "answered before the radio";
    send(c.radioAnswers);
  }
  EXPECT_EQ(first + radio.takeClientAnswer(client), c.answered);
  EXPECT_EQ(writes(), Writes{});
}

const IfFields kReceiving{};
const IfFields kTransmitting{.txRx = '1'};

INSTANTIATE_TEST_SUITE_P(
    Levels, SharedLevelReads,
    ::testing::Values(
        // The meters that read only while transmitting are 0 while receiving, unasked.
        LevelRead{"SwrReceiving", kReceiving, "l SWR\n", {}, "", "0.000000\n"},
        LevelRead{"AlcReceiving", kReceiving, "l ALC\n", {}, "", "0.000000\n"},
        LevelRead{"PowerReceiving", kReceiving, "l RFPOWER\n", {}, "", "0.000000\n"},
        // Transmitting, from the selected meter's reading: SWR (1 + r) / (1 - r), r = i / 30.
        LevelRead{
            "SwrAtTheStartOfTheScale", kTransmitting, "l SWR\n", {"RM;"}, "RM10000;", "1.000000\n"},
        LevelRead{"SwrOfTwo", kTransmitting, "l SWR\n", {"RM;"}, "RM10010;", "2.000000\n"},
        LevelRead{"SwrOfThree", kTransmitting, "l SWR\n", {"RM;"}, "RM10015;", "3.000000\n"},
        LevelRead{
            "SwrAtTheEndOfTheScale", kTransmitting, "l SWR\n", {"RM;"}, "RM10030;", "150.000000\n"},
        // The radio's meter is another one: no SWR reading, and the selection is left alone.
        LevelRead{"SwrWhileTheAlcMeterIsSelected",
                  kTransmitting,
                  "l SWR\n",
                  {"RM;"},
                  "RM30012;",
                  "0.000000\n"},
        LevelRead{"AlcHalfWay", kTransmitting, "l ALC\n", {"RM;"}, "RM30015;", "0.500000\n"},
        LevelRead{"AlcWhileTheSwrMeterIsSelected",
                  kTransmitting,
                  "l ALC\n",
                  {"RM;"},
                  "RM10015;",
                  "0.000000\n"},
        LevelRead{"AlcWhileNoMeterIsSelected",
                  kTransmitting,
                  "l ALC\n",
                  {"RM;"},
                  "RM00000;",
                  "0.000000\n"},
        // The output power from the S/power meter, 0..30 as 0..1.
        LevelRead{"PowerFull", kTransmitting, "l RFPOWER\n", {"SM;"}, "SM0030;", "1.000000\n"},
        LevelRead{"PowerPart", kTransmitting, "l RFPOWER\n", {"SM;"}, "SM0012;", "0.400000\n"},
        // The meter the radio has selected, as Hamlib numbers its meters.
        LevelRead{"MeterSwr", kReceiving, "l METER\n", {"RM;"}, "RM10000;", "1\n"},
        LevelRead{"MeterComp", kTransmitting, "l METER\n", {"RM;"}, "RM20007;", "2\n"},
        LevelRead{"MeterAlc", kReceiving, "l METER\n", {"RM;"}, "RM30000;", "4\n"},
        LevelRead{"MeterNone", kReceiving, "l METER\n", {"RM;"}, "RM00000;", "0\n"},
        // The CW pitch in hertz from the PT code the panel's queries brought.
        LevelRead{"Pitch", kReceiving, "l CWPITCH\n", {}, "", "700\n"},
        LevelRead{"StrengthAtS9", kReceiving, "l STRENGTH\n", {"SM;"}, "SM0015;", "0\n"},
        LevelRead{"ExtendedFormGivesTheValueBare",
                  kTransmitting,
                  "+l SWR\n",
                  {"RM;"},
                  "RM10010;",
                  "get_level: SWR\n2.000000\nRPRT 0\n"},
        // The tone switch is in the IF report.
        LevelRead{"ToneOn", {.toneFlag = '1'}, "u TONE\n", {}, "", "1\n"},
        LevelRead{"ToneOff", kReceiving, "u TONE\n", {}, "", "0\n"},
        LevelRead{"ToneInTheExtendedForm",
                  {.toneFlag = '1'},
                  "+u TONE\n",
                  {},
                  "",
                  "get_func: TONE\n1\nRPRT 0\n"}),
    [](const ::testing::TestParamInfo<LevelRead>& info) { return info.param.caseName; });

TEST_F(SharedLevels, AMeterReadingServesTheReadsOfItsMomentAndIsAskedAgainAfter) {
  radioReports(kTransmitting);
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "l SWR\nl ALC\n"), "");
  EXPECT_EQ(writes(), Writes{"RM;"});
  send("RM10010;");
  EXPECT_EQ(radio.takeClientAnswer(client), "2.000000\n0.000000\n")
      << "one reading for the reads of its moment";
  // The panel's bar of that reading outlasts the moment: the reading is asked again, but the
  // meter it came from is known until a command may have changed it.
  EXPECT_EQ(ask(client, "l METER\n"), "1\n");
  EXPECT_EQ(ask(client, "l SWR\n"), "");
  EXPECT_EQ(writes(), Writes{"RM;"}) << "the meter moves: asked again";
  send("RM10015;");
  EXPECT_EQ(radio.takeClientAnswer(client), "3.000000\n");
  EXPECT_EQ(ask(client, "L METER ALC\nl METER\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"RM3;", "RM;"}));
  send("RM30000;");
  EXPECT_EQ(radio.takeClientAnswer(client), "4\n");
}

TEST_F(SharedLevels, ThePitchIsAskedWhenACommandMayHaveChangedItSinceItsReport) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "l CWPITCH\n"), "700\n");
  type("k");  // a key that changes nothing: the poll batch's answers are not waited for
  EXPECT_EQ(writes(), Writes{kPoll});
  EXPECT_EQ(ask(client, "l CWPITCH\n"), "700\n");
  send("FL007009;PT06;FS0;" + ifAnswer({}) + ";");
  type("p");  // the operator's pitch menu, 1000 Hz
  type("5");
  EXPECT_EQ(writes(), Writes{"pt12;pt;" + kPoll});
  EXPECT_EQ(ask(client, "l CWPITCH\n"), "") << "the panel's own question is waited for";
  EXPECT_EQ(writes(), Writes{});
  send("PT12;FL007009;PT12;FS0;" + ifAnswer({}) + ";");
  EXPECT_EQ(radio.takeClientAnswer(client), "1000\n");
  EXPECT_EQ(ask(client, "U TONE 1\nl CWPITCH\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"TO1;", "PT;"}));
  send("PT00;");
  EXPECT_EQ(radio.takeClientAnswer(client), "400\n");
}

// --- sets -------------------------------------------------------------------------------------

struct LevelSet {
  std::string caseName;
  std::string request;
  Writes written;
  std::string answered;
};

void PrintTo(const LevelSet& c, std::ostream* os) {
  *os << c.caseName;
}

class SharedLevelSets : public SharedLevels, public ::testing::WithParamInterface<LevelSet> {};

TEST_P(SharedLevelSets, BecomeTheRadiosCommandsOrAreRefused) {
  const LevelSet& c = GetParam();
  const ClientId client = connect();
  EXPECT_EQ(ask(client, c.request), c.answered);
  EXPECT_EQ(writes(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SharedLevelSets,
    ::testing::Values(
        // The pitch is asked back for the panel's field.
        LevelSet{"Pitch", "L CWPITCH 600\n", {"PT04;PT;"}, "RPRT 0\n"},
        LevelSet{"PitchLowest", "L CWPITCH 400\n", {"PT00;PT;"}, "RPRT 0\n"},
        LevelSet{"PitchHighest", "L CWPITCH 1000\n", {"PT12;PT;"}, "RPRT 0\n"},
        LevelSet{"PitchBetweenStepsTakesTheStepBelow", "L CWPITCH 649\n", {"PT04;PT;"}, "RPRT 0\n"},
        LevelSet{"PitchBelowTheRange", "L CWPITCH 399\n", {}, "RPRT -1\n"},
        LevelSet{"PitchAboveTheRange", "L CWPITCH 1050\n", {}, "RPRT -1\n"},
        LevelSet{"PitchThatIsNoNumber", "L CWPITCH high\n", {}, "RPRT -1\n"},
        LevelSet{"MeterSwrByNumber", "L METER 1\n", {"RM1;"}, "RPRT 0\n"},
        LevelSet{"MeterSwrByName", "L METER SWR\n", {"RM1;"}, "RPRT 0\n"},
        LevelSet{"MeterComp", "L METER 2\n", {"RM2;"}, "RPRT 0\n"},
        LevelSet{"MeterCompByName", "L METER COMP\n", {"RM2;"}, "RPRT 0\n"},
        LevelSet{"MeterAlc", "L METER 4\n", {"RM3;"}, "RPRT 0\n"},
        LevelSet{"MeterAlcByName", "L METER ALC\n", {"RM3;"}, "RPRT 0\n"},
        LevelSet{"MeterNone", "L METER 0\n", {"RM0;"}, "RPRT 0\n"},
        LevelSet{"MeterTheRadioLacks", "L METER 32\n", {}, "RPRT -1\n"},
        LevelSet{"MeterTheRadioLacksByName", "L METER PO\n", {}, "RPRT -1\n"},
        LevelSet{"ALevelThatIsOnlyRead", "L SWR 1.5\n", {}, "RPRT -11\n"},
        LevelSet{"ThePowerIsOnlyRead", "L RFPOWER 0.5\n", {}, "RPRT -11\n"},
        LevelSet{"ALevelTheRadioLacks", "L AF 0.5\n", {}, "RPRT -11\n"},
        LevelSet{"ToneOn", "U TONE 1\n", {"TO1;"}, "RPRT 0\n"},
        LevelSet{"ToneOff", "U TONE 0\n", {"TO0;"}, "RPRT 0\n"}),
    [](const ::testing::TestParamInfo<LevelSet>& info) { return info.param.caseName; });

TEST_F(SharedLevels, ThePanelsPitchFieldFollowsAClientsPitchAsItFollowsTheKey) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "L CWPITCH 900\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"PT10;PT;"});
  send("PT10;");
  EXPECT_EQ(textAndColours(screen(), 8, 20, "CWP-900 ", 13, 0), "ok");
  // The radio's answer to its own question is the view's: the read asks nothing.
  EXPECT_EQ(ask(client, "l CWPITCH\n"), "900\n");
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedLevels, SetsWaitWhileTheMemoryScreensHoldTheRadio) {
  const ClientId client = connect();
  type("u");  // the memory database
  EXPECT_EQ(ask(client, "L CWPITCH 600\nU TONE 1\nL METER 1\n"), "RPRT -14\nRPRT -14\nRPRT -14\n");
  EXPECT_EQ(writes(), Writes{});
}

// --- listings beside rigctld's ------------------------------------------------------------------

namespace fs = std::filesystem;

// The relay's escapes: \n \r \t \\ and \xHH.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'n') out += '\n';
    if (c == 'r') out += '\r';
    if (c == 't') out += '\t';
    if (c == '\\') out += '\\';
    if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    }
  }
  return out;
}

// rigctld's answer to a request, as recorded.
std::string rigctldAnswer(const std::string& request) {
  std::ifstream in(fs::path(QUORVAN_SOURCE_DIR) /
                   "tests/rigctl/recorded/rigctld-2003-listings.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (unescaped(line.substr(0, tab)) == request) return unescaped(line.substr(tab + 1));
  }
  ADD_FAILURE() << "no recording of " << request;
  return "";
}

// The names of a listing, in order: its words, a level's range "(..)" dropped, "RPRT" and its
// code left out.
std::vector<std::string> namesOf(const std::string& text) {
  std::istringstream words(text);
  std::vector<std::string> names;
  for (std::string word; words >> word;) {
    if (word == "RPRT") {
      words >> word;
      continue;
    }
    names.push_back(word.substr(0, word.find('(')));
  }
  return names;
}

// The names without those served besides Hamlib's TS-450S backend.
std::vector<std::string> without(std::vector<std::string> names,
                                 const std::vector<std::string>& besides) {
  std::erase_if(names, [&](const std::string& n) {
    return std::find(besides.begin(), besides.end(), n) != besides.end();
  });
  return names;
}

struct Listing {
  std::string caseName;
  std::string request;
  std::string answered;  // the program's answer, byte for byte
  std::vector<std::string> besides;
};

void PrintTo(const Listing& c, std::ostream* os) {
  *os << c.caseName;
}

class SharedListings : public SharedLevels, public ::testing::WithParamInterface<Listing> {};

// The names rigctld gives, in its order, and those the program serves besides; in the program's
// own form of the listing (a line end after the levels, which rigctld 4.5.4 leaves out; the
// modes without a space at the end, as the newer rigctld writes them).
TEST_P(SharedListings, NameWhatRigctldNamesForTheTs450sAndWhatIsServedBesides) {
  const Listing& c = GetParam();
  const ClientId client = connect();
  const std::string ours = ask(client, c.request + "\n");
  EXPECT_EQ(ours, c.answered);
  EXPECT_EQ(without(namesOf(ours), c.besides), namesOf(rigctldAnswer(c.request)));
  for (const std::string& name : c.besides) {
    const auto names = namesOf(ours);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, SharedListings,
    ::testing::Values(
        Listing{
            "LevelsRead", "l ?", "CWPITCH RFPOWER METER RAWSTR SWR ALC STRENGTH \n", {"RAWSTR"}},
        Listing{"LevelsSet", "L ?", "CWPITCH METER \nRPRT 0\n", {}},
        Listing{"FunctionsRead", "u ?", "TONE AIP LOCK RIT XIT \n", {"RIT", "XIT"}},
        Listing{"FunctionsSet", "U ?", "TONE AIP LOCK RIT XIT \nRPRT 0\n", {"RIT", "XIT"}},
        // The data modes are taken, not listed: the radio has none of its own.
        Listing{"Modes", "M ?", "AM CW USB LSB RTTY FM CWR RTTYR\nRPRT 0\n", {}}),
    [](const ::testing::TestParamInfo<Listing>& info) { return info.param.caseName; });

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The masks of \dump_state: the functions read and set, the levels read and set, the four
// lines after the preamplifier's and the attenuator's empty ones.
std::vector<std::uint64_t> masksOf(const std::string& state) {
  const std::vector<std::string> lines = linesOf(state);
  for (std::size_t i = 1; i + 4 < lines.size(); ++i) {
    if (!lines[i - 1].empty() || !lines[i].empty()) continue;
    std::vector<std::uint64_t> masks;
    for (std::size_t j = i + 1; j <= i + 4; ++j)
      masks.push_back(std::stoull(lines[j], nullptr, 16));
    return masks;
  }
  ADD_FAILURE() << "no masks in " << state;
  return {};
}

TEST_F(SharedLevels, TheStateBlocksMasksAreRigctldsAndWhatIsServedBesides) {
  const ClientId client = connect();
  const auto ours = masksOf(ask(client, "\\dump_state\n"));
  const auto theirs = masksOf(rigctldAnswer("\\dump_state"));
  ASSERT_EQ(ours.size(), 4u);
  ASSERT_EQ(theirs.size(), 4u);
  constexpr std::uint64_t kRitXit = (std::uint64_t{1} << 24) | (std::uint64_t{1} << 31);
  constexpr std::uint64_t kRawStrength = std::uint64_t{1} << 26;
  const std::vector<std::uint64_t> besides{kRitXit, kRitXit, kRawStrength, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ours[i], theirs[i] | besides[i]) << "mask " << i;
    EXPECT_EQ(theirs[i] & besides[i], 0u) << "mask " << i;
  }
}

// A line of \dump_caps that starts with the label given.
std::string capsLine(const std::string& caps, const std::string& label) {
  for (const std::string& line : linesOf(caps)) {
    if (line.rfind(label, 0) == 0) return line.substr(label.size());
  }
  ADD_FAILURE() << "no line " << label;
  return "";
}

TEST_F(SharedLevels, TheCapabilityDumpNamesWhatRigctldNamesAndWhatIsServedBesides) {
  const ClientId client = connect();
  const std::string ours = ask(client, "\\dump_caps\n");
  const std::string theirs = rigctldAnswer("\\dump_caps");
  struct Line {
    std::string label;
    std::vector<std::string> besides;
  };
  for (const Line& l :
       {Line{"Get functions: ", {"RIT", "XIT"}}, Line{"Set functions: ", {"RIT", "XIT"}},
        Line{"Get level: ", {"RAWSTR"}}, Line{"Set level: ", {}}, Line{"Mode list: ", {}}}) {
    EXPECT_EQ(without(namesOf(capsLine(ours, l.label)), l.besides),
              namesOf(capsLine(theirs, l.label)))
        << l.label;
  }
  // The ranges are this radio's own (rigctld gives the Kenwood defaults: a pitch of 300 to
  // 1050 Hz, which the TS-450S does not have).
  EXPECT_EQ(capsLine(ours, "Get level: "),
            "CWPITCH(400..1000/50) RFPOWER(0..1/0.0333333) METER(0..0/0) RAWSTR(0..30/0) "
            "SWR(0..150/0) ALC(0..1/0.0333333) STRENGTH(-54..60/0) ");
  EXPECT_EQ(capsLine(ours, "Set level: "), "CWPITCH(400..1000/50) METER(0..0/0) ");
  EXPECT_EQ(capsLine(ours, "Can set Level:"), "\tY");
}

}  // namespace
}  // namespace quorvan::testing
