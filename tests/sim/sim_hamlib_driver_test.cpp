// The simulated radio against a driver nobody here wrote: Hamlib's own TS-450S backend
// (`rigctl -m 2003`, Debian's libhamlib-utils), on a pseudo-terminal, for every command the
// backend offers. The test plays the radio's end of the line and serves the simulator one
// command at a time, so it holds, byte for byte, every command Hamlib sent and the answer it
// got.
//
// Hamlib keeps what it read for half a second and may ask again or not, as the machine's speed
// decides. So that the record does not depend on that, the radio takes a moment after every
// command that changed it (longer than Hamlib keeps anything), and a question asked again with
// the same answer since the last change is written down once.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.hpp"
#include "protocol/answer_layouts.hpp"
#include "radio_talk.hpp"
#include "sim/pseudo_terminal.hpp"
#include "sim/simulated_radio.hpp"
#include "support/case_names.hpp"

namespace quorvan::sim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer than Hamlib 4.5 keeps an answer (500 ms).
constexpr milliseconds kPauseAfterChange{600};
// Hamlib waits this long for an answer; a refusal of a query costs that much.
constexpr const char* kHamlibSettings = "timeout=3000,retry=0";
constexpr std::string_view kPrompt = "Rig command: ";

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

struct Exchange {
  std::string command;  // with its ";"
  std::string answers;  // everything the radio sent for it
  bool changedRadio = false;
};

// The radio's end of the line: the simulator fed one command at a time at a fixed time of day
// (so that the S-meter reads the same on every run), its answers written back to the line.
class RadioEnd {
 public:
  explicit RadioEnd(std::string_view setup) { radio_.receive(setup, testing::kStart); }

  const std::string& devicePath() const { return line_.devicePath(); }
  const std::vector<Exchange>& exchanges() const { return exchanges_; }

  // Serves the line and collects the program's output until done(output) or the limit.
  template <class Done>
  bool serve(testing::ChildProgram& program, std::string& output, Done done, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done(output)) {
      const auto now = Clock::now();
      if (now >= deadline) return false;
      writeDue(now);
      auto wake = deadline;
      if (!held_.empty()) wake = std::min(wake, held_.front().due);
      pollfd fds[2] = {{line_.masterFd(), POLLIN, 0}, {program.outputFd(), POLLIN, 0}};
      const auto wait = std::chrono::duration_cast<milliseconds>(wake - now).count() + 1;
      if (::poll(fds, 2, static_cast<int>(wait)) < 0) continue;
      if (fds[0].revents & POLLIN) takeCommands();
      if (fds[1].revents & (POLLIN | POLLHUP)) {
        char buffer[4096];
        const ssize_t n = ::read(program.outputFd(), buffer, sizeof buffer);
        if (n <= 0) return done(output);
        output.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return true;
  }

 private:
  struct Held {
    Clock::time_point due;
    std::string text;
  };

  void takeCommands() {
    char buffer[4096];
    const ssize_t n = ::read(line_.masterFd(), buffer, sizeof buffer);
    if (n <= 0) return;
    pending_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending_.find(';')) != std::string::npos;) {
      Exchange e;
      e.command = pending_.substr(0, end + 1);
      pending_.erase(0, end + 1);
      const RadioState before = radio_.state();
      for (const std::string& answer : radio_.receive(e.command, testing::kStart)) {
        e.answers += answer;
      }
      e.changedRadio = radio_.state() != before;
      const auto now = Clock::now();
      held_.push_back({std::max(now, answersFrom_), e.answers});
      if (e.changedRadio) answersFrom_ = now + kPauseAfterChange;
      exchanges_.push_back(std::move(e));
    }
  }

  void writeDue(Clock::time_point now) {
    while (!held_.empty() && held_.front().due <= now) {
      const std::string& text = held_.front().text;
      if (!text.empty() && ::write(line_.masterFd(), text.data(), text.size()) < 0) return;
      held_.pop_front();
    }
  }

  SimulatedRadio radio_;
  PseudoTerminal line_;
  std::string pending_;
  std::deque<Held> held_;
  Clock::time_point answersFrom_{};
  std::vector<Exchange> exchanges_;
};

// ">command <answer ..." for the exchanges first to last (not included); a question asked again
// and answered the same since the radio last changed is shown once.
std::string transcript(const std::vector<Exchange>& exchanges, std::size_t first,
                       std::size_t last) {
  std::vector<const Exchange*> sinceChange;
  std::string text;
  for (std::size_t i = 0; i < last; ++i) {
    const Exchange& e = exchanges[i];
    const bool repeated = std::any_of(sinceChange.begin(), sinceChange.end(), [&](auto* seen) {
      return seen->command == e.command && seen->answers == e.answers;
    });
    if (e.changedRadio) {
      sinceChange.clear();
    } else {
      sinceChange.push_back(&e);
    }
    if (i < first || (repeated && !e.changedRadio)) continue;
    if (!text.empty()) text += ' ';
    text += '>' + e.command;
    std::string_view answers = e.answers;
    while (!answers.empty()) {
      const std::size_t end = answers.find(';');
      text += " <" + std::string(answers.substr(0, end + 1));
      answers.remove_prefix(end + 1);
    }
  }
  return text;
}

// What rigctl printed for one command, without the blank line it ends with; an error is shown
// by the command's name and "error" (Hamlib 4.5 prints its debug trace after the reason).
std::string shownOutput(std::string text) {
  if (const std::size_t error = text.find(": error = "); error != std::string::npos) {
    return text.substr(0, error) + ": error";
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

struct Session {
  std::string openTranscript;        // what Hamlib asked while opening the radio
  std::string transcript;            // what it asked for the command
  std::string output;                // what rigctl printed for the command
  std::vector<std::string> answers;  // every answer the radio gave, without its ";"
};

Session runRigctl(const std::string& rigctl, std::string_view setup, const std::string& lines) {
  RadioEnd radio(setup);
  testing::ChildProgram program(rigctl,
                                {"-m", "2003", "-r", radio.devicePath(), "-C", kHamlibSettings},
                                testing::ChildProgram::Input::Pipe);
  std::string output;
  const auto promptAfter = [](std::size_t from) {
    return [from](const std::string& out) { return out.find(kPrompt, from) != std::string::npos; };
  };
  Session session;
  if (!radio.serve(program, output, promptAfter(0), milliseconds(30000))) {
    ADD_FAILURE() << "rigctl did not open the radio; it printed: " << output;
    return session;
  }
  const std::size_t opened = radio.exchanges().size();
  const std::size_t commandStart = output.find(kPrompt) + kPrompt.size();
  program.writeInput(lines);
  if (!radio.serve(program, output, promptAfter(commandStart), milliseconds(60000))) {
    ADD_FAILURE() << "rigctl did not finish " << lines << "; it printed: " << output;
  }
  program.writeInput("q\n");
  program.closeInput();
  radio.serve(
      program, output, [](const std::string&) { return false; }, milliseconds(10000));
  for (const Exchange& e : radio.exchanges()) {
    for (std::string_view rest = e.answers; !rest.empty();) {
      const std::size_t end = rest.find(';');
      session.answers.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
  }
  session.openTranscript = transcript(radio.exchanges(), 0, opened);
  session.transcript = transcript(radio.exchanges(), opened, radio.exchanges().size());
  const std::size_t end = output.find(kPrompt, commandStart);
  session.output = shownOutput(output.substr(commandStart, end - commandStart));
  return session;
}

struct DriverCase {
  const char* what;
  const char* setup;     // sent to the radio before rigctl opens it
  const char* commands;  // typed at rigctl's prompt
  const char* output;    // what rigctl printed
  const char* transcript;
};

void PrintTo(const DriverCase& c, std::ostream* out) {
  *out << c.what;
}

class HamlibTs450Backend : public ::testing::TestWithParam<DriverCase> {
 protected:
  void SetUp() override {
    // A rigctl that ends early must fail the test, not end it on the write to its input.
    std::signal(SIGPIPE, SIG_IGN);
    rigctl_ = findOnPath("rigctl");
    if (rigctl_.empty()) {
      GTEST_SKIP() << "rigctl (Debian's libhamlib-utils) is not installed; .ci/run installs it";
    }
  }
  std::string rigctl_;
};

TEST_P(HamlibTs450Backend, GetsTheRadiosAnswers) {
  const DriverCase& c = GetParam();
  const Session session = runRigctl(rigctl_, c.setup, c.commands);
  EXPECT_EQ(session.output, c.output);
  EXPECT_EQ(session.transcript, c.transcript);
  for (const std::string& answer : session.answers) {
    EXPECT_TRUE(hasRadioLayout(answer)) << answer << " is not what the program believes";
  }
}

// Hamlib opening the radio: the model code, the status, auto-information off (the backend
// cannot follow it), the tone unit, both VFOs and the filters.
constexpr const char* kOpening =
    ">ID; <ID010; >IF; <IF00014195000     +000000000020000080; >AI0; >TO; <TO0; "
    ">FA; <FA00014195000; >FB; <FB00007050000; >FL; <FL007009;";

TEST_F(HamlibTs450Backend, OpensTheRadio) {
  EXPECT_EQ(runRigctl(rigctl_, "", "v\n").openTranscript, kOpening);
}

// Transmitting in split, the radio reports the transmit VFO; Hamlib reads the answer so, and
// finds the receive VFO where it is. (Told the receive VFO instead, it took VFO B for the
// receive VFO and read its frequency as the radio's.)
TEST_F(HamlibTs450Backend, OpensARadioTransmittingInSplit) {
  const Session session = runRigctl(rigctl_, "FT1;TX;", "v\n");
  EXPECT_EQ(session.output, "VFO: VFOA");
  EXPECT_EQ(session.openTranscript,
            ">ID; <ID010; >IF; <IF00007050000     +000000000111010080; >AI0; >TO; <TO0; "
            ">FA; <FA00014195000; >FB; <FB00007050000; >FL; <FL007009;");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HamlibTs450Backend,
    ::testing::Values(
        DriverCase{"get freq", "", "f\n", "Frequency: 14195000", ""},
        DriverCase{"get freq on memory", "FR2;MC 10;", "f\n", "Frequency: 29620000",
                   ">IF; <IF00029620000     +000000010042001080;"},
        DriverCase{"set freq", "", "F 7074000\n", "", ">FA00007074000; >ID; <ID010;"},
        DriverCase{"set freq above the range", "", "F 145000000\n", "", ">FA00145000000; <?;"},
        DriverCase{"set freq below the range", "", "F 100000\n", "", ">FA00000100000; <?;"},
        DriverCase{"get mode", "", "m\n", "Mode: USB\nPassband: 500", ""},
        DriverCase{"get mode on memory", "FR2;MC 10;", "m\n", "Mode: FM\nPassband: 500",
                   ">IF; <IF00029620000     +000000010042001080; >FL; <FL007009;"},
        DriverCase{"set mode USB", "", "M USB 2400\n", "", ">FL007007; >ID; <ID010;"},
        DriverCase{"set mode LSB", "", "M LSB 0\n", "",
                   ">MD1; >ID; <ID010; >FL007007; >ID; <ID010;"},
        DriverCase{"set mode CW narrow", "", "M CW 500\n", "",
                   ">MD3; >ID; <ID010; >FL009009; >ID; <ID010;"},
        DriverCase{"set mode CW very narrow", "", "M CW 200\n", "",
                   ">MD3; >ID; <ID010; >FL010009; >ID; <ID010;"},
        DriverCase{"set mode FM", "", "M FM 0\n", "", ">MD4; >ID; <ID010; >FL002002; >ID; <ID010;"},
        DriverCase{"set mode AM", "", "M AM 0\n", "", ">MD5; >ID; <ID010; >FL005005; >ID; <ID010;"},
        DriverCase{"set mode RTTY", "", "M RTTY 0\n", "",
                   ">MD6; >ID; <ID010; >FL007007; >ID; <ID010;"},
        DriverCase{"set mode CWR", "", "M CWR 0\n", "",
                   ">MD7; >ID; <ID010; >FL007007; >ID; <ID010;"},
        DriverCase{"set mode RTTYR", "", "M RTTYR 0\n", "",
                   ">MD9; >ID; <ID010; >FL007007; >ID; <ID010;"},
        DriverCase{"get vfo", "", "v\n", "VFO: VFOA", ""},
        DriverCase{"get vfo B", "FR1;", "v\n", "VFO: VFOB",
                   ">IF; <IF00007050000     +000000000011000080;"},
        DriverCase{"get vfo memory", "FR2;", "v\n", "VFO: MEM",
                   ">IF; <IF00003573000     +000000000022000080;"},
        DriverCase{"set vfo B", "", "V VFOB\n", "", ">FR1; >ID; <ID010; >FB; <FB00007050000;"},
        DriverCase{"set vfo memory", "", "V MEM\n", "",
                   ">FR2; >ID; <ID010; >IF; <IF00003573000     +000000000022000080;"},
        DriverCase{
            "set vfo A from B", "FR1;", "V VFOA\n", "",
            ">IF; <IF00007050000     +000000000011000080; >FR0; >ID; <ID010; >FA; <FA00014195000;"},
        DriverCase{"get split", "", "s\n", "Split: 0\nTX VFO: VFOA", ""},
        DriverCase{"get split on", "FT1;", "s\n", "Split: 1\nTX VFO: VFOB", ""},
        DriverCase{"set split on", "", "S 1 VFOB\n", "",
                   ">FR0; >FT1; >ID; <ID010; >IF; <IF00014195000     +000000000020010080;"},
        DriverCase{"set split off", "FT1;", "S 0 VFOA\n", "",
                   ">FR0; >FT0; >ID; <ID010; >IF; <IF00014195000     +000000000020000080;"},
        DriverCase{"get split freq", "FT1;", "i\n", "TX Frequency: 7050000", ""},
        DriverCase{"set split freq", "FT1;", "I 7010000\n", "",
                   ">FB00007010000; >ID; <ID010; >IF; <IF00014195000     +000000000020010080;"},
        DriverCase{"get split mode", "FT1;", "x\n", "TX Mode: LSB\nTX Passband: 500",
                   ">FR1; >FT0; >ID; <ID010; >IF; <IF00007050000     +000000000011010080; >FL; "
                   "<FL007009; >FR0; >FT1; >ID; <ID010;"},
        DriverCase{"set split mode", "FT1;", "X CW 500\n", "",
                   ">FR0; >FT0; >ID; <ID010; >IF; <IF00014195000     +000000000020000080; >FR1; "
                   ">ID; <ID010; >IF; <IF00007050000     +000000000011000080; >FL; <FL007009; "
                   ">MD3; >ID; <ID010; >FL009009; >ID; <ID010; >FR0; >ID; <ID010; >IF; "
                   "<IF00014195000     +000000000020000080; >FR0; >FT1; >ID; <ID010; >IF; "
                   "<IF00014195000     +000000000020010080;"},
        DriverCase{"get rit", "RU;RU;RT1;", "j\n", "RIT: 20", ""},
        DriverCase{"set rit", "", "J 100\n", "",
                   ">RT; <RT0; >XT; <XT0; >RT1; >ID; <ID010; >IF; <IF00014195000     "
                   "+000010000020000080;"},
        DriverCase{"get xit", "RD;XT1;", "z\n", "XIT: -10", ""},
        DriverCase{"set xit", "", "Z 100\n", "",
                   ">RT; <RT0; >XT; <XT0; >RT1; >ID; <ID010; >IF; <IF00014195000     "
                   "+000010000020000080;"},
        DriverCase{"get ptt", "", "t\n", "PTT: 0", ""},
        DriverCase{"get ptt transmitting", "TX;", "t\n", "PTT: 1", ""},
        DriverCase{"set ptt on", "", "T 1\n", "", ">TX; >ID; <ID010;"},
        DriverCase{"set ptt off", "TX;", "T 0\n", "", ">RX;"},
        DriverCase{"get dcd", "", "\\get_dcd\n", "get_dcd: error", ">BY; <?;"},
        DriverCase{"get func lock", "", "u LOCK\n", "Func Status: 0", ">LK; <LK0;"},
        DriverCase{"set func lock", "", "U LOCK 1\n", "", ">LK1; >ID; <ID010;"},
        DriverCase{"get func aip", "MX1;", "u AIP\n", "Func Status: 1", ">MX; <MX1;"},
        DriverCase{"set func aip", "", "U AIP 1\n", "", ">MX1; >ID; <ID010;"},
        DriverCase{"get func tone", "", "u TONE\n", "Func Status: 0", ""},
        DriverCase{"set func tone", "", "U TONE 1\n", "", ">TO1; >ID; <ID010;"},
        DriverCase{"get level strength", "", "l STRENGTH\n", "Level Value: 30", ">SM; <SM0021;"},
        DriverCase{"get level cwpitch", "", "l CWPITCH\n", "Level Value: 700", ">PT; <PT06;"},
        DriverCase{"set level cwpitch", "", "L CWPITCH 800\n", "", ">PT08; >ID; <ID010;"},
        DriverCase{"get level rfpower", "", "l RFPOWER\n", "get_level: error",
                   ">PC; <?; >PC000; <?; >PC255; <?;"},
        DriverCase{"get level meter", "", "l METER\n", "get_level: error", ""},
        DriverCase{"set level meter", "", "L METER 1\n", "set_level: error", ""},
        DriverCase{"get level swr", "", "l SWR\n", "get_level: error", ""},
        DriverCase{"get level alc", "", "l ALC\n", "get_level: error", ""},
        DriverCase{"get parm fine", "FS1;", "p fine\n", "Parm Value: 1", ">FS; <FS1;"},
        DriverCase{"set parm fine", "", "P fine 1\n", "", ">FS1; >ID; <ID010;"},
        DriverCase{"set parm voice", "", "P voice 1\n", "", ">VR;"},
        DriverCase{"get parm rit", "RT1;", "p rit\n", "Parm Value: 1", ""},
        DriverCase{"set parm rit", "", "P rit 1\n", "", ">RT1; >ID; <ID010;"},
        DriverCase{"get parm xit", "", "p xit\n", "Parm Value: 0", ""},
        DriverCase{"set parm xit", "", "P xit 1\n", "", ">XT1; >ID; <ID010;"},
        DriverCase{"vfo op up", "", "G UP\n", "", ">UP; >ID; <ID010;"},
        DriverCase{"vfo op down", "", "G DOWN\n", "", ">DN; >ID; <ID010;"},
        DriverCase{"vfo op up on memory", "FR2;", "G UP\n", "", ">UP; >ID; <ID010;"},
        DriverCase{"get mem", "FR2;MC 05;", "e\n", "Memory#: 5",
                   ">IF; <IF00014195000     +000000005022000080;"},
        DriverCase{"set mem", "", "E 5\n", "", ">MC 05; >ID; <ID010;"},
        DriverCase{"get trn", "", "a\n", "get_trn: error", ""},
        DriverCase{"set trn", "", "A 1\n", "set_trn: error", ""},
        DriverCase{"get powerstat", "", "\\get_powerstat\n", "Power Status: 1", ""},
        DriverCase{"set powerstat", "", "\\set_powerstat 1\n", "", ">; >PS1; <?;"},
        DriverCase{"reset", "", "\\reset 1\n", "reset: error", ""},
        DriverCase{"scan", "", "g VFO 0\n", "", ">SC1; >ID; <ID010;"},
        DriverCase{"get channel", "", "h 5 1\n",
                   "Channel: 5, Name: ''\nVFO: VFO, Antenna: 0, Split: OFF\nFreq:   14.1950000 "
                   "MHz\tMode:   USB\tWidth:   0.0 Hz\ntxFreq: 0.0 Hz\ttxMode: \ttxWidth: 0.0 "
                   "Hz\nShift: None, Offset: 0.0 Hz, Step: 0.0 Hz, RIT: 0.0 Hz, XIT: 0.0 "
                   "Hz\nCTCSS: 0.0Hz, CTCSSsql: 0.0Hz, DCS: 0.0, DCSsql: 0.0\nFunctions: \nLevels: "
                   "CWPITCH: 0,\t RFPOWER: 0%,\t METER: 0",
                   ">MR0 05; <MR0 050001419500020008 ; >MR1 05; <MR1 050001419500020008 ;"},
        DriverCase{"get channel with tone", "", "h 10 1\n",
                   "Channel: 10, Name: ''\nVFO: VFO, Antenna: 0, Split: OFF\nFreq:   29.6200000 "
                   "MHz\tMode:   FM\tWidth:   0.0 Hz\ntxFreq: 0.0 Hz\ttxMode: \ttxWidth: 0.0 "
                   "Hz\nShift: None, Offset: 0.0 Hz, Step: 0.0 Hz, RIT: 0.0 Hz, XIT: 0.0 "
                   "Hz\nCTCSS: 0.0Hz, CTCSSsql: 0.0Hz, DCS: 0.0, DCSsql: 0.0\nFunctions: \nLevels: "
                   "CWPITCH: 0,\t RFPOWER: 0%,\t METER: 0",
                   ">MR0 10; <MR0 100002962000040108 ; >MR1 10; <MR1 100002962000040108 ;"},
        DriverCase{"get channel empty", "", "h 7 1\n", "get_channel: error",
                   ">MR0 07; <MR0 070000000000000000 ;"},
        DriverCase{"get channel split", "MW0 300001419500020000 ;MW1 300001423000030000 ;",
                   "h 30 1\n",
                   "Channel: 30, Name: ''\nVFO: VFO, Antenna: 0, Split: ON\nFreq:   14.1950000 "
                   "MHz\tMode:   USB\tWidth:   0.0 Hz\ntxFreq: 14.2300000 MHz\ttxMode: "
                   "CW\ttxWidth: 0.0 Hz\nShift: None, Offset: 0.0 Hz, Step: 0.0 Hz, RIT: 0.0 Hz, "
                   "XIT: 0.0 Hz\nCTCSS: 0.0Hz, CTCSSsql: 0.0Hz, DCS: 0.0, DCSsql: 0.0\nFunctions: "
                   "\nLevels: CWPITCH: 0,\t RFPOWER: 0%,\t METER: 0",
                   ">MR0 30; <MR0 300001419500020000 ; >MR1 30; <MR1 300001423000030000 ;"},
        DriverCase{"set channel", "", "H 20\n7074000\nUSB\n0\nUSB\n0\n0\n0\n",
                   "Frequency: mode (FM,LSB,etc...): tx freq: tx mode (FM,LSB,etc...): split "
                   "(0,1): funcs: flags: ",
                   ">MW0 200000707400020000 ; >ID; <ID010; >MW1 200000000000000000 ;"},
        DriverCase{"set channel split", "", "H 21\n7074000\nUSB\n7080000\nLSB\n1\n0\n1\n",
                   "Frequency: mode (FM,LSB,etc...): tx freq: tx mode (FM,LSB,etc...): split "
                   "(0,1): funcs: flags: ",
                   ">MW0 210000707400021000 ; >ID; <ID010; >MW1 210000708000011000 ; >ID; <ID010;"},
        DriverCase{"set channel above the range", "", "H 22\n145500000\nFM\n0\nFM\n0\n0\n0\n",
                   "Frequency: mode (FM,LSB,etc...): tx freq: tx mode (FM,LSB,etc...): split "
                   "(0,1): funcs: flags: ",
                   ">MW0 220014550000040000 ; <?; >MW1 220000000000000000 ;"},
        DriverCase{"get vfo transmitting in split", "FT1;TX;", "v\n", "VFO: VFOA", ""},
        DriverCase{"get split transmitting", "FT1;TX;", "s\n", "Split: 1\nTX VFO: VFOB", ""},
        DriverCase{"get freq transmitting in split", "FT1;TX;", "f\n", "Frequency: 14195000", ""}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan::sim
