// Who uses the radio, end to end: the real program with its built-in radio in a real terminal,
// both shared ports served and traced, Hamlib's rigctl and Python's xmlrpc.client connected.
// Alt-C's list is read back from the terminal while the clients set the radio beneath it, and
// its names are the ones the trace gives the clients.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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

class ClientListEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("rigctl") || !have("python3")) {
      GTEST_SKIP() << "rigctl (libhamlib-utils) and python3 are needed; .ci/run installs them";
    }
    directory = fs::temp_directory_path() / ("quorvan-clients-e2e-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    trace = (directory / "trace.txt").string();
    rigctlPort = freePort();
    flrigPort = freePort();
    term = std::make_unique<TmuxTerminal>(std::vector<std::string>{
        QUORVAN_BINARY, "--simulator", "--share", std::to_string(rigctlPort), "--share-xmlrpc",
        std::to_string(flrigPort), "--trace", trace});
    term->waitFor([](const TermScreen& s) { return s.text(22, 4, 5) == "Which"; });
    term->sendText("1");
    shows(4, 48, " 14.195.00");
  }
  void TearDown() override {
    if (term) {
      term->sendText("q");
      term->waitFor([&](const TermScreen&) { return term->paneDead(); });
      EXPECT_TRUE(term->paneDead());
    }
    if (!directory.empty()) fs::remove_all(directory);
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
  // The clients the trace noted as connected, in order: "rigctl#1", "flrig#2".
  std::vector<std::string> connectedInTheTrace() const {
    const TraceFile file = parseTrace(readWholeFile(trace));
    std::vector<std::string> parties;
    for (const auto& line : file.lines) {
      if (line.mark == '*' && line.bytes == "connected") parties.push_back(line.party);
    }
    return parties;
  }

  fs::path directory;
  std::string trace;
  int rigctlPort = 0;
  int flrigPort = 0;
  std::unique_ptr<TmuxTerminal> term;
};

TEST_F(ClientListEndToEnd, TheListNamesTheClientsAsTheTraceDoesAndFollowsTheirSets) {
  term->sendKey("M-c");
  TermScreen s = shows(1, 1, " SHARED RADIO CLIENTS ");
  EXPECT_EQ(s.colours(1, 1, 22, 15, 4), "ok") << s.dump();
  EXPECT_EQ(s.text(1, 68, 13), " 0 CONNECTED ") << s.dump();
  EXPECT_EQ(s.text(2, 20, 40), "PRESS ANY KEY TO RETURN TO RADIO DISPLAY") << s.dump();
  EXPECT_EQ(s.colours(2, 20, 40, 15, 3), "ok") << s.dump();
  EXPECT_EQ(s.text(4, 1, 19), "NO CLIENT CONNECTED") << s.dump();

  // The clients connect and set the radio while the list stands: it follows them.
  InteractiveRigctl hamlib(rigctlPort);
  hamlib.command("F 14074000");
  s = shows(5, 21, "F 14074000");
  PythonXmlRpcClient fldigi(flrigPort);
  EXPECT_EQ(fldigi.call("rig.set_vfoA 7074000.0"), "");
  s = shows(7, 21, "rig.set_vfoA 7074000.0");
  EXPECT_EQ(s.text(1, 68, 13), " 2 CONNECTED ") << s.dump();

  const std::vector<std::string> traced = connectedInTheTrace();
  ASSERT_EQ(traced.size(), 2u) << "one connection each";
  EXPECT_EQ(traced[0].substr(0, 7), "rigctl#");
  EXPECT_EQ(traced[1].substr(0, 6), "flrig#");
  const std::regex address(R"(127\.0\.0\.1:\d+ *)");
  const std::regex time(R"(\d\d:\d\d:\d\d)");
  struct Row {
    int row;
    std::string name;
    std::string protocol;
  };
  for (const Row& r : {Row{4, traced[0], "Hamlib rigctl"}, Row{6, traced[1], "flrig XML-RPC"}}) {
    EXPECT_EQ(s.text(r.row, 1, 14), r.name + std::string(14 - r.name.size(), ' ')) << s.dump();
    EXPECT_EQ(s.colours(r.row, 1, static_cast<int>(r.name.size()), 13, 0), "ok") << s.dump();
    EXPECT_EQ(s.text(r.row, 15, 13), r.protocol);
    EXPECT_EQ(s.colours(r.row, 15, 13, 10, 0), "ok") << s.dump();
    EXPECT_TRUE(std::regex_match(s.text(r.row, 29, 24), address)) << s.dump();
    EXPECT_TRUE(std::regex_match(s.text(r.row, 53, 8), time)) << s.dump();
    EXPECT_EQ(s.colours(r.row, 53, 8, 14, 0), "ok") << s.dump();
    EXPECT_EQ(s.text(r.row + 1, 1, 10), "LAST SET: ");
    EXPECT_TRUE(std::regex_match(s.text(r.row + 1, 11, 8), time)) << s.dump();
    EXPECT_EQ(s.colours(r.row + 1, 11, 8, 14, 0), "ok") << s.dump();
  }
  EXPECT_EQ(s.text(24, 1, 44), "TRANSMITTER: NOT KEYED BY A CLIENT OR BY F10") << s.dump();

  // The XML-RPC client keys the transmitter: its row and row 24 say so.
  EXPECT_EQ(fldigi.call("rig.set_ptt 1"), "");
  s = shows(6, 72, "KEYED");
  EXPECT_EQ(s.colours(6, 72, 5, 12, 0), "ok") << s.dump();
  EXPECT_EQ(s.text(24, 14, 9 + static_cast<int>(traced[1].size())), "KEYED BY " + traced[1]);
  EXPECT_EQ(fldigi.call("rig.set_ptt 0"), "");
  shows(24, 14, "NOT KEYED BY A CLIENT OR BY F10");

  // Any key, and the MainDisplay is back; the radio kept the last set made while the list
  // stood.
  term->sendText("x");
  s = shows(12, 28, "QUORVAN");
  EXPECT_EQ(s.colours(12, 1, 80, 15, 1), "ok") << s.dump();
  shows(4, 48, "  7.074.00");
}

}  // namespace
}  // namespace quorvan::e2e
