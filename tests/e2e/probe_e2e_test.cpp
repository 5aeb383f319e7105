// quorvan --probe as a user runs it: the real binary, no terminal, its report read from standard
// output. The radio is a pseudo-terminal the test plays, answering each command as a radio with
// a given fault would (silent, echoing, refusing, at a wrong speed or parity, malformed), or
// the simulated radio built in or standalone; the device named, taken from the settings file,
// missing, not to be opened by this user, or given together with --simulator.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "support/case_names.hpp"
#include "support/probe_report.hpp"
#include "support/trace_reader.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::probeReportWithoutTimes;
using testing_support::readWholeFile;

// The good answer, which the built-in simulated radio gives too: 37 characters and then the ";".
// It is what ifAt(14195000) makes with its defaults, mode digit 2 (USB) and function digit 0 (VFO
// A).
const std::string kIf = "IF00014195000     +000000000020000080;";
// The line settings the report names when no settings file changes them; handshake rtscts is the
// default that the settings file test overrides.
const std::string kTheLine = "4800 baud, 8 data bits, no parity, 2 stop bits, handshake rtscts";

// What one run of the program leaves behind: its exit status and the whole of both output streams,
// read only after it has ended.
struct Outcome {
  // Stays -1 for a run that did not exit normally, a value no exit status can take, so it matches
  // none of the expected 0, 1 or 2.
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test an empty directory that serves as working directory, settings home and place for
// the captured output. run() is public because probeWhileAnswering, a free function, calls it from
// outside the class.
class ProbeCommand : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests within one process get
  // the same path, so whatever stands there is removed first: a leftover quorvan.conf would change
  // the settings of the next run.
  ProbeCommand() {
    directory = fs::temp_directory_path() / ("quorvan-probe-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  ~ProbeCommand() override { fs::remove_all(directory); }

 public:
  // Runs quorvan with the arguments, without a terminal, in the test's directory, with no
  // settings file unless the arguments name one; `prefix` goes before the program (a command
  // that runs it as another user).
  Outcome run(const std::vector<std::string>& arguments, const std::string& prefix = "") const {
    // The shell line reads: cd DIRECTORY && env -u TERM XDG_CONFIG_HOME=DIRECTORY PREFIX PROGRAM
    // ARGUMENTS. The prefix comes after the assignment, so env starts it and it hands the
    // environment on to the program. It goes in unquoted, as several words, and must therefore end
    // with a blank.
    std::string command = "cd " + quoted(directory.string()) +
                          " && env -u TERM XDG_CONFIG_HOME=" + quoted(directory.string()) + " " +
                          prefix + quoted(QUORVAN_BINARY);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    // The shell opens these files itself, before a prefix changes the user, so they are written
    // with the test's own rights. Their names are fixed: two runs at once in one directory would
    // overwrite each other's output.
    command += " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be taken apart: an exit with
    // 1 commonly arrives as 256.
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   readWholeFile((directory / "out.txt").string()),
                   readWholeFile((directory / "err.txt").string())};
  }

  // Tests put a settings file or a trace here before or during a run; the destructor deletes it
  // with all it holds, so anything to be checked must be read within the test.
  fs::path directory;
};

// What a radio sends back for one command it received ("ID;" or "IF;"); an empty text sends
// nothing.
using RadioReply = std::function<std::string(const std::string& command)>;

// Runs the probe on the line while the test's radio answers each command it receives; returns
// the outcome and, in `received`, everything the radio received.
Outcome probeWhileAnswering(const ProbeCommand& test, RadioLine& radio,
                            const std::vector<std::string>& arguments, const RadioReply& reply,
                            std::string& received) {
  // The probe blocks until it ends, so it runs on a thread of its own while this one plays the
  // radio. The launch policy matters: a deferred task would never report ready and the loop below
  // would not end. The references captured stay valid because get() is called before the return.
  auto probe = std::async(std::launch::async, [&] { return test.run(arguments); });
  // Bytes received that do not yet make a whole command; they are kept from one turn to the next,
  // as a command may arrive in pieces.
  std::string pending;
  // Waiting for 0 s only asks whether the probe has ended; the pause of each turn is in the
  // receive below.
  while (probe.wait_for(0s) != std::future_status::ready) {
    // The short limit lets the loop notice the end of the probe even when nothing more is sent, as
    // after its last command.
    pending += radio.receive(50ms, ";");
    // Takes every whole command out of the buffer: "ID;IF" yields "ID;" and leaves "IF" for the
    // next turn.
    for (std::size_t end; (end = pending.find(';')) != std::string::npos;) {
      const std::string command = pending.substr(0, end + 1);
      pending.erase(0, end + 1);
      received += command;
      // The command is recorded whether or not it is answered, so a silent radio still shows what
      // it was sent.
      if (const std::string answer = reply(command); !answer.empty()) radio.send(answer);
    }
  }
  // An unfinished command at the end counts as received too, so that stray bytes make the
  // comparison with "ID;IF;" fail.
  received += pending;
  return probe.get();
}

// One fault of a radio with the report and exit status it must lead to; the test body is the same
// for all cases, so a new fault needs only a new entry in the table.
struct RadioCase {
  // Must be unique in the table and made of letters and digits, as it identifies the case in the
  // test's output.
  const char* name;
  // Called once for each command that ends in ";", on the thread of the test, not on the one that
  // runs the probe.
  RadioReply reply;
  // 0 only where the verdict is that the radio answered; every other verdict in the table goes
  // with 1.
  int status;
  std::vector<std::string> steps;  // the report after its first line, times taken out
};

// googletest finds this function through the namespace of its argument, so it must stay in the
// namespace of RadioCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RadioCase& c, std::ostream* out) {
  *out << c.name;
}

// Joins the fixture with googletest's parameter access: GetParam() comes from the second base,
// run() and the directory from the first.
class ProbeOfARadio : public ProbeCommand, public ::testing::WithParamInterface<RadioCase> {};

// Compares the whole report, line by line and in order, so a step that is added, dropped or
// reworded fails as surely as a wrong verdict.
TEST_P(ProbeOfARadio, GivesTheVerdictOfItsFault) {
  const RadioCase& c = GetParam();
  RadioLine radio;
  std::string received;
  const Outcome outcome =
      probeWhileAnswering(*this, radio, {"--probe", radio.slavePath()}, c.reply, received);
  EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
  // The answer times differ from run to run; with them taken out, "after N ms" can be compared as
  // fixed text.
  std::vector<std::string> report = probeReportWithoutTimes(outcome.out);
  // Has to stop the test here, since front() and erase() below are undefined on an empty report.
  ASSERT_FALSE(report.empty()) << outcome.err;
  EXPECT_EQ(report.front(), "QUORVAN link probe of " + radio.slavePath() + " (" + kTheLine + ")");
  report.erase(report.begin());
  // Two lines that every case shares, as the radio is a pseudo-terminal each time; the table
  // therefore starts with the first command sent.
  std::vector<std::string> expected = {
      "opened " + radio.slavePath(),
      "modem lines: none on this device (a pseudo-terminal or a port on the network)"};
  expected.insert(expected.end(), c.steps.begin(), c.steps.end());
  EXPECT_EQ(report, expected);
  // Holds for the faulty radios too: an ID; that is refused, garbled or unanswered does not keep
  // the probe from sending IF;.
  EXPECT_EQ(received, "ID;IF;")
      << "only the two read-only commands, nothing that changes the radio";
  // Even a failed probe gives its verdict on standard output, so that the report is complete
  // there.
  EXPECT_EQ(outcome.err, "");
}

// The reply of a radio that knows just these two commands; for any other it returns an empty text,
// which probeWhileAnswering does not send.
std::string answers(const std::string& command, const std::string& toId, const std::string& toIf) {
  return command == "ID;" ? toId : command == "IF;" ? toIf : "";
}

// What a port at 4800 baud makes of a radio sending at 9600: bytes with their high bits set and
// nothing like a ";".
const std::string kWrongSpeed("\xE6\x80\x1E\x00\xF8\x98\xFE", 7);
// "ID010;" sent with 7 data bits and even parity, read as 8 data bits: the parity bit shows as
// the eighth bit of 'I', '1' and ';'.
const std::string kWrongParity =
    "\xC9"
    "D0\xB1"
    "0\xBB";

// The 3 s here is the length of the wait and part of the fixed wording, not a measured time, so it
// stands in the report as it is.
const std::string kNothing = "nothing came back within 3 s";

// An IF answer as the radio sends it, with its ";".
std::string ifAt(long long hz, char mode = '2', char function = '0') {
  // An answer takes 38 characters and the closing NUL, 39 of the 48 bytes, as long as the
  // frequency is not negative and has at most 11 digits.
  char text[48];
  // The frequency is padded with zeros to 11 digits: 145000000 becomes 00145000000. After "IF" it
  // fills places 3 to 13, five blanks follow, and the mode and function digits come at places 30
  // and 31.
  std::snprintf(text, sizeof text, "IF%011lld     +0000000000%c%c000080;", hz, mode, function);
  return text;
}

// The IF answer with a NUL among the blanks the radio leaves.
const std::string kIfWithNul = std::string("IF00014195000 ") + '\0' + "   +000000000020000080;";

const std::string kNotBelieved =
    "Likely cause: characters lost or changed on the line (a poor cable or connection, a wrong "
    "speed or parity), or a radio of another model; QUORVAN does not believe such an answer.";

// The answer as the probe quotes it: here only a NUL is not printable.
std::string asTheProbeQuotesIt(std::string text) {
  // Each NUL becomes the four characters \x00, which hold no NUL themselves, so the search comes
  // to an end. The character form of find is needed: a C string holding only a NUL would count as
  // empty.
  for (std::size_t at; (at = text.find('\0')) != std::string::npos;) text.replace(at, 1, "\\x00");
  return text;
}

// The steps of a radio that gives its model code and then the IF answer, believed or not.
std::vector<std::string> afterTheModelCode(const std::string& ifAnswer,
                                           const std::string& meaning) {
  // Only the step of the IF answer varies between the cases built on this; the model code before
  // it is always sound, so the verdict hangs on the IF answer alone.
  return {"sent ID;", "received \"ID010;\" after N ms: the model code 010, a TS-450S", "sent IF;",
          "received \"" + asTheProbeQuotesIt(ifAnswer) + "\" after N ms: " + meaning};
}
// The fault is expected twice in the same words, in the step that refuses the answer and in the
// verdict, so the two cannot drift apart.
std::vector<std::string> notBelieved(const std::string& ifAnswer, const std::string& fault) {
  std::vector<std::string> steps = afterTheModelCode(ifAnswer, fault + ", so not believed");
  steps.push_back("Verdict: an answer without the radio's layout: " + fault + ".");
  steps.push_back(kNotBelieved);
  return steps;
}
// The counterpart of notBelieved: the meaning stands in the step alone, and the last two lines are
// the same for every sound answer.
std::vector<std::string> believed(const std::string& ifAnswer, const std::string& meaning) {
  std::vector<std::string> steps = afterTheModelCode(ifAnswer, meaning);
  steps.push_back("Verdict: the radio answered.");
  steps.push_back("Next: QUORVAN can use this port with these settings.");
  return steps;
}

// The values come in pairs around each limit: 30000000 Hz is believed and 145000000 Hz is not; 0
// Hz is believed with function digit 2 (a memory channel) and refused with 0 (VFO A). The garbled
// replies hold no ";" byte, so nothing ends them as an answer. In the last case both answers are
// sound, yet the echo before them decides the verdict and the status is 1.
INSTANTIATE_TEST_SUITE_P(
    Radios, ProbeOfARadio,
    ::testing::Values(
        RadioCase{
            "AGoodRadio",
            [](const std::string& c) { return answers(c, "ID010;", kIf); },
            0,
            {"sent ID;", "received \"ID010;\" after N ms: the model code 010, a TS-450S",
             "sent IF;", "received \"" + kIf + "\" after N ms: 14195000 Hz, USB, VFO A, receiving",
             "Verdict: the radio answered.",
             "Next: QUORVAN can use this port with these settings."}},
        RadioCase{"ASilentRadio",
                  [](const std::string&) { return std::string(); },
                  1,
                  {"sent ID;", kNothing, "sent IF;", kNothing, "Verdict: no answer at all.",
                   "Likely cause: the radio is switched off, this is not the port its cable is "
                   "on, or the radio's speed is not 4800 baud."}},
        RadioCase{"ALoopBackCable",
                  [](const std::string& c) { return c; },
                  1,
                  {"sent ID;", "received \"ID;\" after N ms: our own command came back", "sent IF;",
                   "received \"IF;\" after N ms: our own command came back",
                   "Verdict: our own bytes came back.",
                   "Likely cause: an echo, or a loop-back cable: an adapter or converter that "
                   "echoes what it is sent, a loop-back plug, or a cable that joins its send and "
                   "receive lines."}},
        RadioCase{"ARadioThatRefuses",
                  [](const std::string&) { return std::string("?;"); },
                  1,
                  {"sent ID;", "received \"?;\" after N ms: the radio refused the command",
                   "sent IF;", "received \"?;\" after N ms: the radio refused the command",
                   "Verdict: the radio refused the command (?;).",
                   "Likely cause: the radio could not carry out the command just then, or does "
                   "not know it: try again, and check that the radio is a TS-450S."}},
        RadioCase{"ARadioAtTheWrongSpeed",
                  [](const std::string&) { return kWrongSpeed; },
                  1,
                  {"sent ID;",
                   "received \"\\xE6\\x80\\x1E\\x00\\xF8\\x98\\xFE\" after N ms, with no \";\" "
                   "to end it: bytes that make no answer",
                   "sent IF;",
                   "received \"\\xE6\\x80\\x1E\\x00\\xF8\\x98\\xFE\" after N ms, with no \";\" "
                   "to end it: bytes that make no answer",
                   "Verdict: bytes that make no answer.",
                   "Likely cause: wrong speed or parity: the radio, and anything between (a "
                   "converter, ser2net), must use 4800 baud, 8 data bits, no parity, 2 stop "
                   "bits."}},
        RadioCase{"ARadioWithTheWrongParity",
                  [](const std::string& c) { return c == "ID;" ? kWrongParity : ""; },
                  1,
                  {"sent ID;",
                   "received \"\\xC9D0\\xB10\\xBB\" after N ms, with no \";\" to end it: bytes "
                   "that make no answer",
                   "sent IF;", kNothing, "Verdict: bytes that make no answer.",
                   "Likely cause: wrong speed or parity: the radio, and anything between (a "
                   "converter, ser2net), must use 4800 baud, 8 data bits, no parity, 2 stop "
                   "bits."}},
        RadioCase{"AnIfAnswerCutShort",
                  [](const std::string& c) { return answers(c, "ID010;", "IF0002101234;"); },
                  1,
                  {"sent ID;", "received \"ID010;\" after N ms: the model code 010, a TS-450S",
                   "sent IF;",
                   "received \"IF0002101234;\" after N ms: IF answer of 12 characters, where "
                   "the radio gives 37, so not believed",
                   "Verdict: an answer without the radio's layout: IF answer of 12 characters, "
                   "where the radio gives 37.",
                   kNotBelieved}},
        // Answers of the radio's shape with a value no TS-450S reports: each is named by its
        // field, never by its length, and the probe fails.
        RadioCase{"AnIfAnswerBeyondTheDial",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(145000000)); }, 1,
                  notBelieved(ifAt(145000000),
                              "IF frequency 145000000 Hz is beyond the radio's "
                              "dial (30 MHz at most)")},
        RadioCase{"AnIfAnswerWithADigitChanged",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(114195000)); }, 1,
                  notBelieved(ifAt(114195000),
                              "IF frequency 114195000 Hz is beyond the radio's "
                              "dial (30 MHz at most)")},
        RadioCase{"AnIfAnswerOfZeroHertzOnVfoA",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(0)); }, 1,
                  notBelieved(ifAt(0),
                              "IF frequency 0 Hz on VFO A: only an empty memory "
                              "channel reports 0 Hz")},
        RadioCase{"AnIfAnswerWithAModeTheRadioHasNot",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(14195000, '8')); }, 1,
                  notBelieved(ifAt(14195000, '8'),
                              "IF mode digit 8 is not one of the radio's "
                              "modes (1 to 7, 9; 0 for an empty channel)")},
        RadioCase{"AnIfAnswerWithANulAmongItsBlanks",
                  [](const std::string& c) { return answers(c, "ID010;", kIfWithNul); }, 1,
                  notBelieved(kIfWithNul,
                              "IF place 15 (not used) holds byte 0x00, not a "
                              "printable character")},
        // Their sound twins.
        RadioCase{"AnIfAnswerAtTheTopOfTheDial",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(30000000)); }, 0,
                  believed(ifAt(30000000), "30000000 Hz, USB, VFO A, receiving")},
        RadioCase{"AnIfAnswerUnderTheSpecifiedRange",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(100000, '5')); }, 0,
                  believed(ifAt(100000, '5'), "100000 Hz, AM, VFO A, receiving")},
        RadioCase{"TheEmptyMemoryChannel",
                  [](const std::string& c) { return answers(c, "ID010;", ifAt(0, '2', '2')); }, 0,
                  believed(ifAt(0, '2', '2'), "0 Hz, USB, memory channel 00, receiving")},
        RadioCase{"AnEchoBeforeTheAnswers",
                  [](const std::string& c) { return c + answers(c, "ID010;", kIf); },
                  1,
                  {"sent ID;", "received \"ID;\" after N ms: our own command came back",
                   "received \"ID010;\" after N ms: the model code 010, a TS-450S", "sent IF;",
                   "received \"IF;\" after N ms: our own command came back",
                   "received \"" + kIf + "\" after N ms: 14195000 Hz, USB, VFO A, receiving",
                   "Verdict: our own bytes came back.",
                   "Likely cause: an echo, or a loop-back cable: an adapter or converter that "
                   "echoes what it is sent, a loop-back plug, or a cable that joins its send and "
                   "receive lines."}}),
    testing_support::CaseNameFromPrint());

// The link breaks in the middle of an exchange, not at the opening: the probe already has the
// device open and waits for the answer to ID;.
TEST_F(ProbeCommand, ALineThatHangsUpIsTheLinkFailing) {
  RadioLine radio;
  auto probe = std::async(std::launch::async, [&] { return run({"--probe", radio.slavePath()}); });
  // Waiting for the command puts the two sides in order; a hang-up before it could meet a probe
  // that has not opened the device yet, which is another failure with another report.
  EXPECT_EQ(radio.receive(10s, "ID;"), "ID;");
  radio.hangUp();
  const Outcome outcome = probe.get();
  EXPECT_EQ(outcome.status, 1);
  const std::vector<std::string> report = probeReportWithoutTimes(outcome.out);
  // Without three lines, end() - 3 below would point before the start of the vector.
  ASSERT_GE(report.size(), 3u) << outcome.out;
  EXPECT_EQ(std::vector<std::string>(report.end() - 3, report.end()),
            (std::vector<std::string>{
                "the link failed: " + radio.slavePath() +
                    ": the device hung up (it was unplugged, or the program at its other end "
                    "ended)",
                "Verdict: the link failed.",
                "Likely cause: see the reason above: the adapter was unplugged, or the "
                "connection dropped."}));
}

// Needs no RadioLine, as the program plays the radio itself. The report and the trace are checked
// against each other's content: the same two commands and the same two answers.
TEST_F(ProbeCommand, TheBuiltInRadioAnswersAndTheTraceHoldsTheExchange) {
  const std::string trace = (directory / "probe-trace.txt").string();
  const Outcome outcome = run({"--probe", "--simulator", "--trace", trace});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  const std::vector<std::string> report = probeReportWithoutTimes(outcome.out);
  // The nine lines are the headline, the opening, the modem lines, two lines for each of the two
  // commands, the verdict and the advice; the fixed indexes below rest on this count.
  ASSERT_EQ(report.size(), 9u) << outcome.out;
  // Only the beginning is compared, because the device name after /dev/ is not known beforehand.
  EXPECT_TRUE(report[0].starts_with("QUORVAN link probe of the built-in simulated radio (/dev/"))
      << report[0];
  EXPECT_EQ(report[4], "received \"ID010;\" after N ms: the model code 010, a TS-450S");
  EXPECT_EQ(report[6], "received \"" + kIf + "\" after N ms: 14195000 Hz, USB, VFO A, receiving");
  EXPECT_EQ(report[7], "Verdict: the radio answered.");

  const auto file = testing_support::parseTrace(readWholeFile(trace));
  EXPECT_TRUE(file.malformed.empty());
  // The mark '>' stands for bytes sent to the radio and '<' for bytes that came from it.
  EXPECT_EQ(file.stream("radio", '>'), "ID;IF;");
  EXPECT_EQ(file.stream("radio", '<'), "ID010;" + kIf);
}

// The trace holds the answers not believed as the bytes they came as, and after them a note
// naming each and the field at fault.
TEST_F(ProbeCommand, TheTraceNotesEachAnswerNotBelievedAfterItsBytes) {
  RadioLine radio;
  const std::string trace = (directory / "probe-trace.txt").string();
  const std::string beyond = ifAt(145000000);
  std::string received;
  // Both bad answers go out together in reply to the one IF;, so the trace must give each a note
  // of its own, in the order they came.
  const Outcome outcome = probeWhileAnswering(
      *this, radio, {"--probe", radio.slavePath(), "--trace", trace},
      [&](const std::string& c) { return answers(c, "ID010;", beyond + kIfWithNul); }, received);
  EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;

  const auto file = testing_support::parseTrace(readWholeFile(trace));
  EXPECT_TRUE(file.malformed.empty());
  EXPECT_EQ(file.stream("radio", '<'), "ID010;" + beyond + kIfWithNul);
  const std::vector<std::string> expected = {
      "not believed: \"" + beyond +
          "\" (IF frequency 145000000 Hz is beyond the radio's dial (30 MHz at most))",
      "not believed: \"" + kIfWithNul +
          "\" (IF place 15 (not used) holds byte 0x00, not a printable character)"};
  // The notes are collected for the comparison at the end, while the loop checks that each stands
  // after the bytes it speaks of.
  std::vector<std::string> refusals;
  std::string receivedSoFar;
  for (const auto& line : file.lines) {
    if (line.party != "radio") continue;
    // Gathered over several lines, since an answer may be spread over more than one line of the
    // trace.
    if (line.mark == '<') receivedSoFar += line.bytes;
    if (line.mark != '*' || !line.bytes.starts_with("not believed")) continue;
    refusals.push_back(line.bytes);
    // The note has just been added, so a size of 1 means the first note, which belongs to the
    // answer beyond the dial; a later one belongs to the answer with the NUL.
    const std::string answer = refusals.size() == 1 ? beyond : kIfWithNul;
    EXPECT_NE(receivedSoFar.find(answer), std::string::npos)
        << "the bytes of the answer stand before the note on it: " << line.bytes;
  }
  EXPECT_EQ(refusals, expected);
}

TEST_F(ProbeCommand, TheStandaloneSimulatorAnswers) {
  BackgroundProcess sim({TS450_SIM_BINARY});
  // The simulator prints the path of its device as its first line; reading it also makes sure the
  // device exists before the probe is started on it.
  const std::string device = sim.readLine();
  ASSERT_FALSE(device.empty());
  const Outcome outcome = run({"--probe", device});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  const std::vector<std::string> report = probeReportWithoutTimes(outcome.out);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(), "Next: QUORVAN can use this port with these settings.");
}

TEST_F(ProbeCommand, WithoutADeviceItProbesComOneOfTheSettings) {
  RadioLine radio;
  // run() points XDG_CONFIG_HOME at the test's directory, so the program looks for
  // quorvan/quorvan.conf beneath it.
  fs::create_directories(directory / "quorvan");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the probe starts. handshake = none differs from the default rtscts, so the headline shows that
  // the file was read for more than the device.
  std::ofstream(directory / "quorvan" / "quorvan.conf")
      << "com1 = " << radio.slavePath() << "\nhandshake = none\n";
  std::string received;
  const Outcome outcome = probeWhileAnswering(
      *this, radio, {"--probe"}, [](const std::string& c) { return answers(c, "ID010;", kIf); },
      received);
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  const std::vector<std::string> report = probeReportWithoutTimes(outcome.out);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.front(),
            "QUORVAN link probe of " + radio.slavePath() +
                " (4800 baud, 8 data bits, no parity, 2 stop bits, handshake none)");
}

// Relies on the computer having no /dev/ttyUSB97. The headline still comes first, and no command
// is reported as sent, because the port never opened.
TEST_F(ProbeCommand, ADeviceThatIsNotThereIsNamedWithTheSystemsReason) {
  const Outcome outcome = run({"--probe", "/dev/ttyUSB97"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(probeReportWithoutTimes(outcome.out),
            (std::vector<std::string>{
                "QUORVAN link probe of /dev/ttyUSB97 (" + kTheLine + ")",
                "did not open: /dev/ttyUSB97: No such file or directory",
                "Verdict: the port did not open.",
                "Likely cause: see the reason above: a device that is not there (quorvan "
                "--list-ports lists those that are), one your user may not open or another "
                "program holds, or for tcp: a server that does not serve the port."}));
}

// A user outside the device's group is told which group to join, as --list-ports tells it. Run
// as root, the test hands the line to the group dialout and runs the probe as nobody.
TEST_F(ProbeCommand, ADeviceOfAGroupNamesTheGroupToJoin) {
  // Changing the group of the device and running as another user both need root; elsewhere the
  // test is skipped rather than failed.
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the probe as another user";
  }
  RadioLine radio;
  const group* dialout = ::getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  // The user id -1 leaves the owner as it is; only the group changes.
  ASSERT_EQ(::chown(radio.slavePath().c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
  // With 0660 others have no access, so a user who is neither the owner nor in dialout is refused.
  ASSERT_EQ(::chmod(radio.slavePath().c_str(), 0660), 0);
  // The directory belongs to root, and the probe, running as another user, must still be able to
  // use it as its settings home.
  fs::permissions(directory, fs::perms::all);
  // --clear-groups drops the groups inherited from root; if dialout were among them, the device
  // would open and there would be nothing to tell. The blank at the end keeps the prefix apart
  // from the program's path.
  const Outcome outcome = run({"--probe", radio.slavePath()},
                              "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ");
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  const std::vector<std::string> report = probeReportWithoutTimes(outcome.out);
  ASSERT_GE(report.size(), 2u) << outcome.out << outcome.err;
  // The second line of the report is where "opened" stands when the opening succeeds.
  EXPECT_EQ(report[1], "did not open: " + radio.slavePath() +
                           ": Permission denied - join the group dialout (sudo usermod -aG "
                           "dialout \"$USER\", then log out and in again)");
}

// A mistake in the arguments has a status of its own, 2, apart from the 1 of a failed probe.
// Standard output stays empty, so a script reading the report does not take the message for one.
TEST_F(ProbeCommand, ADeviceAndTheSimulatorTogetherAreAMistake) {
  const Outcome outcome = run({"--probe", "/dev/ttyUSB0", "--simulator"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "quorvan: --probe takes a DEVICE or --simulator, not both\n");
}

}  // namespace
}  // namespace quorvan::e2e
