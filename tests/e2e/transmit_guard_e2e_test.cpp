// The guard on the transmitter end to end: the real program with its built-in radio in a real
// terminal, both shared ports served and traced, and real clients: Hamlib's rigctl on the
// rigctl port, Python's xmlrpc.client on the XML-RPC port (one kept-alive connection per
// process, as fldigi keeps one; a new process, and so a new connection, per call, as a script
// that makes a proxy per call does). With a short --tx-limit every keying ends with RX; at the
// limit, as the trace's times show; a key whose XML-RPC connection closed is released after the
// handover, whoever else calls meanwhile, unless a call sets the PTT. Each test prints what it
// measured on the trace's clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command_output.hpp"
#include "free_port.hpp"
#include "station_clients.hpp"
#include "support/trace_reader.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::parseTrace;
using testing_support::readWholeFile;
using testing_support::TraceFile;
using testing_support::TraceLine;

constexpr const char* kLimitNotice = " TRANSMIT TIME LIMIT: RX SENT ";
constexpr const char* kClientLeftNotice = " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT ";

// One call on a connection of its own, in a process of its own.
std::string callOnce(int port, const std::string& method) {
  return commandOutput(
      "python3 -c 'import sys, xmlrpc.client as x; "
      "print(getattr(x.ServerProxy(sys.argv[1]), sys.argv[2])())' "
      "http://127.0.0.1:" +
      std::to_string(port) + " " + method + " 2>/dev/null");
}

class TransmitGuardEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("rigctl") || !have("python3")) {
      GTEST_SKIP() << "rigctl (libhamlib-utils) and python3 are needed; .ci/run installs them";
    }
    directory = fs::temp_directory_path() / ("quorvan-tx-e2e-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    trace = (directory / "trace.txt").string();
    rigctlPort = freePort();
    flrigPort = freePort();
  }
  void TearDown() override {
    if (term) {
      term->sendText("q");
      term->waitFor([&](const TermScreen&) { return term->paneDead(); });
      EXPECT_TRUE(term->paneDead());
    }
    if (!directory.empty()) fs::remove_all(directory);
  }
  // The program with both shared ports and the trace, and the options given.
  void start(const std::vector<std::string>& options) {
    std::vector<std::string> command = {QUORVAN_BINARY,   "--simulator",
                                        "--share",        std::to_string(rigctlPort),
                                        "--share-xmlrpc", std::to_string(flrigPort),
                                        "--trace",        trace};
    command.insert(command.end(), options.begin(), options.end());
    term = std::make_unique<TmuxTerminal>(command);
    term->waitFor([](const TermScreen& s) { return s.text(22, 4, 5) == "Which"; });
    term->sendText("1");
    shows(4, 48, " 14.195.00");
  }
  TermScreen shows(int row, int col, const std::string& text) {
    const TermScreen s = term->waitFor(
        [&](const TermScreen& t) {
          return t.text(row, col, static_cast<int>(text.size())) == text;
        },
        20s);
    EXPECT_EQ(s.text(row, col, static_cast<int>(text.size())), text) << s.dump();
    return s;
  }
  // The panel shows the notice on row 25 in bright white on red, centred.
  void showsNotice(const std::string& notice) {
    const int col = (80 - static_cast<int>(notice.size())) / 2 + 1;
    const TermScreen s = shows(25, col, notice);
    EXPECT_EQ(s.colours(25, col, static_cast<int>(notice.size()), 15, 4), "ok") << s.dump();
  }
  TraceFile traceNow() const { return parseTrace(readWholeFile(trace)); }
  // The first write to the radio after the moment given (in the trace's ms) that holds the
  // text, once it is in the trace.
  std::optional<TraceLine> writeAfter(long long ms, const std::string& text) const {
    const TraceFile file = testing_support::waitForTrace(
        trace, [&](const TraceFile& f) { return firstWrite(f, ms, text).has_value(); }, 10s);
    return firstWrite(file, ms, text);
  }
  static std::optional<TraceLine> firstWrite(const TraceFile& file, long long ms,
                                             const std::string& text) {
    for (const TraceLine& line : file.lines) {
      if (line.party == "radio" && line.mark == '>' && line.ms > ms &&
          line.bytes.find(text) != std::string::npos) {
        return line;
      }
    }
    return std::nullopt;
  }
  // The radio received the keying, and RX; the limit after it; what it measured.
  long long keyedAndReleased(const std::string& keying, long long after, long long limitMs,
                             long long& releasedAt) {
    const auto keyed = writeAfter(after, keying);
    if (!keyed) {
      ADD_FAILURE() << "no " << keying << " after " << after;
      return -1;
    }
    const auto released = writeAfter(keyed->ms, "RX;");
    if (!released) {
      ADD_FAILURE() << "no RX; after the keying at " << keyed->ms;
      return -1;
    }
    const long long took = released->ms - keyed->ms;
    EXPECT_EQ(released->bytes, "RX;") << "RX; alone, in a write of its own";
    EXPECT_GE(took, limitMs) << "never before the limit";
    // The trace's times, on a machine that may be busy: well within a second of the limit.
    EXPECT_LT(took, limitMs + 1000);
    releasedAt = released->ms;
    return took;
  }
  // When the client's end of its connection closed (a killed process's socket closes as it
  // dies), as the trace notes it.
  static std::optional<long long> goneAt(const TraceFile& file, const std::string& party) {
    for (const TraceLine& line : file.lines) {
      if (line.party == party && line.mark == '*' &&
          (line.bytes == "ended its input" || line.bytes == "went away")) {
        return line.ms;
      }
    }
    return std::nullopt;
  }
  static void measured(const std::string& what, long long ms) {
    std::cout << "[ measured ] " << what << ": " << ms << " ms\n";
  }

  fs::path directory;
  std::string trace;
  int rigctlPort = 0;
  int flrigPort = 0;
  std::unique_ptr<TmuxTerminal> term;
};

TEST_F(TransmitGuardEndToEnd, TheOperatorsKeyIsEndedAtTheLimitAndTheNextKeyIsCountedAgain) {
  start({"--tx-limit", "2"});
  long long at = 0;
  for (int keying = 1; keying <= 2; ++keying) {
    term->sendKey("F10");
    shows(8, 5, "XMIT");
    showsNotice(kLimitNotice);
    shows(8, 5, "RCVE");
    measured("F10, keying " + std::to_string(keying) + " to RX;",
             keyedAndReleased("tx;", at, 2000, at));
  }
}

TEST_F(TransmitGuardEndToEnd, AClientsKeyOnEitherPortIsEndedAtTheLimit) {
  start({"--tx-limit", "2"});
  long long at = 0;
  {
    InteractiveRigctl hamlib(rigctlPort);
    for (int keying = 1; keying <= 2; ++keying) {
      hamlib.command("T 1");
      shows(8, 5, "XMIT");
      showsNotice(kLimitNotice);
      shows(8, 5, "RCVE");
      measured("rigctl T 1, keying " + std::to_string(keying) + " to RX;",
               keyedAndReleased("TX;", at, 2000, at));
    }
  }
  PythonXmlRpcClient fldigi(flrigPort);
  EXPECT_EQ(fldigi.call("rig.set_ptt 1"), "");
  shows(8, 5, "XMIT");
  showsNotice(kLimitNotice);
  measured("rig.set_ptt 1 to RX;", keyedAndReleased("TX;", at, 2000, at));
  EXPECT_EQ(fldigi.call("rig.get_ptt"), "0");
  // rigctl went away with the radio already released: nothing left to release for it.
  const TraceFile file = traceNow();
  long long rxWrites = 0;
  for (const TraceLine& line : file.lines) {
    if (line.party == "radio" && line.mark == '>' && line.bytes == "RX;") ++rxWrites;
  }
  EXPECT_EQ(rxWrites, 3) << "one RX; for each keying, at its limit";
}

TEST_F(TransmitGuardEndToEnd, ALimitOfZeroLeavesTheKeyStanding) {
  start({"--tx-limit", "0"});
  term->sendKey("F10");
  shows(8, 5, "XMIT");
  std::this_thread::sleep_for(4s);
  const TermScreen s = term->capture();
  EXPECT_EQ(s.text(8, 5, 4), "XMIT") << s.dump();
  EXPECT_FALSE(firstWrite(traceNow(), 0, "RX;")) << "nothing sent";
  term->sendKey("F10");
  shows(8, 5, "RCVE");
}

// Nothing watches the transmitter after the program: quitting with the panel's key standing
// (no limit set) ends it before the port closes.
TEST_F(TransmitGuardEndToEnd, QuittingWithTheOperatorsKeyStandingEndsIt) {
  start({"--tx-limit", "0"});
  term->sendKey("F10");
  shows(8, 5, "XMIT");
  const auto keyed = writeAfter(0, "tx;");
  ASSERT_TRUE(keyed);
  term->sendText("q");
  term->waitFor([&](const TermScreen&) { return term->paneDead(); });
  ASSERT_TRUE(term->paneDead());
  term.reset();
  const auto released = writeAfter(keyed->ms, "RX;");
  ASSERT_TRUE(released) << "RX; as the program quits";
  EXPECT_EQ(released->bytes, "RX;");
}

// A keyer killed while its key stands, and a logger that reads the frequency once a second on
// a new connection each time: the reads do not hold the key.
TEST_F(TransmitGuardEndToEnd, AKilledKeyersKeyIsReleasedAfterTheHandoverWhileAPollerCalls) {
  start({});
  {
    PythonXmlRpcClient keyer(flrigPort);
    EXPECT_EQ(keyer.call("rig.set_ptt 1"), "");
    shows(8, 5, "XMIT");
  }
  std::atomic<bool> polling = true;
  std::atomic<int> answered = 0;
  std::thread logger([&] {
    while (polling) {
      if (callOnce(flrigPort, "rig.get_vfo") == "14195000\n") ++answered;
      std::this_thread::sleep_for(1s);
    }
  });
  showsNotice(kClientLeftNotice);
  shows(8, 5, "RCVE");
  polling = false;
  logger.join();
  EXPECT_GE(answered.load(), 4) << "the logger kept calling through the handover";
  const TraceFile file = traceNow();
  const auto wentAway = goneAt(file, "flrig#1");
  ASSERT_TRUE(wentAway) << "the keyer's connection";
  const auto released = firstWrite(file, *wentAway, "RX;");
  ASSERT_TRUE(released);
  const long long took = released->ms - *wentAway;
  EXPECT_GE(took, 5000);
  EXPECT_LT(took, 6000);
  measured("keyer gone to RX; while a poller called each second", took);
}

// The same keyer, and a new connection that sets the PTT within the handover: the key is its
// own from then on, and is handed over again when that connection closes.
TEST_F(TransmitGuardEndToEnd, ANewConnectionThatSetsThePttWithinTheHandoverTakesTheKey) {
  start({});
  {
    PythonXmlRpcClient keyer(flrigPort);
    EXPECT_EQ(keyer.call("rig.set_ptt 1"), "");
    shows(8, 5, "XMIT");
  }
  std::this_thread::sleep_for(2s);
  {
    PythonXmlRpcClient next(flrigPort);
    EXPECT_EQ(next.call("rig.get_vfo"), "14195000");
    EXPECT_EQ(next.call("rig.set_ptt 1"), "");
    std::this_thread::sleep_for(6s);
    const TermScreen s = term->capture();
    EXPECT_EQ(s.text(8, 5, 4), "XMIT") << "past the first handover" << s.dump();
    EXPECT_FALSE(firstWrite(traceNow(), 0, "RX;")) << "nothing released";
  }
  showsNotice(kClientLeftNotice);
  const TraceFile file = traceNow();
  const auto wentAway = goneAt(file, "flrig#2");
  ASSERT_TRUE(wentAway) << "the second connection";
  const auto released = firstWrite(file, *wentAway, "RX;");
  ASSERT_TRUE(released);
  EXPECT_GE(released->ms - *wentAway, 5000);
  measured("second keyer gone to RX;", released->ms - *wentAway);
}

}  // namespace
}  // namespace quorvan::e2e
