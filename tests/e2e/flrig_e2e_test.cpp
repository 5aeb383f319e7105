// flrig's XML-RPC port end to end: the real program with its built-in radio in a real terminal,
// its port served with --share-xmlrpc and traced, and Hamlib's own FLRig client (rigctl -m 4),
// one run per command as a script would use it. The panel follows every set cell by cell, and
// the trace holds the radio's bytes each set wrote and the clients under their own name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command_output.hpp"
#include "free_port.hpp"
#include "support/trace_reader.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::parseTrace;
using testing_support::readWholeFile;
using testing_support::TraceFile;

class FlrigPortEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (commandOutput("command -v rigctl 2>/dev/null").find("rigctl") == std::string::npos) {
      GTEST_SKIP() << "rigctl (Debian's libhamlib-utils) is not installed; .ci/run installs it";
    }
    directory = fs::temp_directory_path() / ("quorvan-flrig-e2e-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    trace = (directory / "trace.txt").string();
    port = freePort();
    term = std::make_unique<TmuxTerminal>(std::vector<std::string>{
        QUORVAN_BINARY, "--simulator", "--share-xmlrpc", std::to_string(port), "--trace", trace});
    term->waitFor([](const TermScreen& s) { return s.text(22, 4, 5) == "Which"; });
    term->sendText("1");
    showsCells(4, 48, " 14.195.00");
  }
  void TearDown() override {
    if (term) {
      term->sendText("q");
      term->waitFor([&](const TermScreen&) { return term->paneDead(); });
      EXPECT_TRUE(term->paneDead());
    }
    fs::remove_all(directory);
  }
  // Hamlib's FLRig client with the given commands; its standard output.
  std::string rigctl(const std::string& commands) {
    return commandOutput("rigctl -m 4 -r 127.0.0.1:" + std::to_string(port) + " " + commands +
                         " 2>/dev/null");
  }
  TermScreen showsCells(int row, int col, const std::string& text) {
    const TermScreen s = term->waitFor([&](const TermScreen& t) {
      return t.text(row, col, static_cast<int>(text.size())) == text;
    });
    EXPECT_EQ(s.text(row, col, static_cast<int>(text.size())), text) << s.dump();
    return s;
  }
  // What the program wrote to the radio from the given moment of the trace on, without the
  // queries of its own polls, of its rows out of use and of the clients' reads (and the report
  // switch it starts with).
  std::string radioCommandsSince(std::size_t& seen) {
    const TraceFile file = parseTrace(readWholeFile(trace));
    const std::string all = file.stream("radio", '>');
    std::string commands;
    for (std::size_t at = seen; at < all.size();) {
      const std::size_t end = all.find(';', at);
      if (end == std::string::npos) break;
      const std::string command = all.substr(at, end + 1 - at);
      at = end + 1;
      seen = at;
      const bool memoryRead = command.starts_with("MR");
      const bool query =
          (command.size() == 3 && command != "TX;" && command != "RX;") || memoryRead;
      if (!query && command != "AI1;") commands += command;
    }
    return commands;
  }
  // The program's writes to the radio from the given line of the trace on that set something
  // (the other VFO selected for a moment among them), whole, queries and all; the writes that
  // only ask are left out.
  std::vector<std::string> radioSetsSince(std::size_t& seenLines) {
    const TraceFile file = parseTrace(readWholeFile(trace));
    std::vector<std::string> sets;
    for (; seenLines < file.lines.size(); ++seenLines) {
      const auto& line = file.lines[seenLines];
      if (line.party != "radio" || line.mark != '>') continue;
      bool asksOnly = true;
      for (std::size_t at = 0; at < line.bytes.size();) {
        const std::size_t end = line.bytes.find(';', at);
        if (end == std::string::npos) break;
        asksOnly = asksOnly && end - at == 2;
        at = end + 1;
      }
      if (!asksOnly) sets.push_back(line.bytes);
    }
    return sets;
  }
  TraceFile waitForTrace(const std::function<bool(const TraceFile&)>& expected) const {
    return testing_support::waitForTrace(trace, expected, std::chrono::seconds(20));
  }

  fs::path directory;
  std::string trace;
  int port = 0;
  std::unique_ptr<TmuxTerminal> term;
};

TEST_F(FlrigPortEndToEnd, HamlibsFlrigClientReadsAndSetsWhileThePanelFollows) {
  std::size_t seen = 0;
  EXPECT_EQ(rigctl("f m s t v"), "14195000\nUSB\n0\n0\nVFOA\n0\nVFOA\n");
  radioCommandsSince(seen);

  EXPECT_EQ(rigctl("F 7074000 f"), "7074000\n");
  TermScreen s = showsCells(4, 48, "  7.074.00");
  EXPECT_EQ(s.text(4, 37, 40), "► VFO A  -   7.074.00              USB  ") << s.dump();
  EXPECT_EQ(radioCommandsSince(seen), "FA00007074000;");

  EXPECT_EQ(rigctl("M CW 500 m"), "CW\n500\n");
  s = showsCells(4, 72, "CW   ");
  EXPECT_EQ(s.colours(4, 72, 5, 13, 0), "ok") << s.dump();
  EXPECT_EQ(s.text(4, 32, 3), "500") << "the 500 Hz filter" << s.dump();
  EXPECT_EQ(radioCommandsSince(seen), "MD3;FL007009;");

  EXPECT_EQ(rigctl("S 1 VFOB s"), "1\nVFOB\n");
  s = showsCells(3, 44, "SPLIT");
  EXPECT_EQ(s.colours(3, 44, 5, 12, 0), "ok");
  EXPECT_EQ(radioCommandsSince(seen), "FT1;");
  // Opening with split on, Hamlib's client reads VFO B's own mode, which the radio tells with
  // VFO B selected for a moment (split kept), before the set.
  EXPECT_EQ(rigctl("S 0 VFOA s"), "0\nVFOA\n");
  showsCells(3, 44, "     ");
  EXPECT_EQ(radioCommandsSince(seen), "FR1;FR0;FT1;FT0;");

  // Keyed by one run and released by the next: two connections, and the key is not released
  // behind the client's back as the first closes (the second still reads it keyed).
  EXPECT_EQ(rigctl("T 1 t"), "1\n");
  showsCells(8, 5, "XMIT");
  EXPECT_EQ(rigctl("t T 0"), "1\n");
  s = showsCells(8, 5, "RCVE");
  EXPECT_EQ(s.text(25, 18, 46).find("RX SENT"), std::string::npos) << s.dump();
  EXPECT_EQ(radioCommandsSince(seen), "TX;RX;");
}

// A digital-mode program's Data/Pkt through Hamlib's FLRig client: its PKTUSB and PKTLSB go
// out under the data-mode names of the mode list, set the sidebands, and come back as the data
// mode it set.
TEST_F(FlrigPortEndToEnd, HamlibsDataModesSetTheSidebands) {
  std::size_t seen = 0;
  EXPECT_EQ(rigctl("M PKTLSB -1"), "");
  TermScreen s = showsCells(4, 72, "LSB  ");
  EXPECT_EQ(s.colours(4, 72, 5, 14, 0), "ok") << s.dump();
  EXPECT_EQ(radioCommandsSince(seen), "MD1;");
  EXPECT_EQ(rigctl("M PKTUSB -1"), "");
  showsCells(4, 72, "USB  ");
  EXPECT_EQ(radioCommandsSince(seen), "MD2;");
  EXPECT_EQ(rigctl("m").substr(0, 7), "PKTUSB\n") << "USB-D, read back as the data mode";
  const TraceFile file = waitForTrace([](const TraceFile& f) {
    for (const char* client : {"flrig#1", "flrig#2"}) {
      if (f.stream(client, '<').find("<value>LSB-D</value>") != std::string::npos) return true;
    }
    return false;
  });
  std::string calls;
  for (const char* client : {"flrig#1", "flrig#2"}) calls += file.stream(client, '<');
  EXPECT_NE(calls.find("<methodName>rig.set_modeA</methodName>"), std::string::npos);
  EXPECT_NE(calls.find("<value>LSB-D</value>"), std::string::npos);
  EXPECT_NE(calls.find("<value>USB-D</value>"), std::string::npos);
}

// WSJT-X with Rig "FLRig" and Split "Rig" (Hamlib's FLRig backend, as rigctl -m 4 runs it) on a
// radio already in split: opening, it reads VFO B's own mode, LSB, and so sets VFO B to the USB it
// transmits in; the radio stays in split with VFO B in USB, and the panel's VFO B row says so.
TEST_F(FlrigPortEndToEnd, WsjtxsSplitRigLeavesTheRadioInSplitWithVfoBInTheModeItAsked) {
  std::size_t seen = 0;
  radioSetsSince(seen);  // the start
  EXPECT_EQ(rigctl("S 1 VFOB"), "");
  showsCells(3, 44, "SPLIT");
  EXPECT_EQ(radioSetsSince(seen), (std::vector<std::string>{"FT1;"}));

  EXPECT_EQ(rigctl("I 14076000 X USB -1 x"), "USB\n0\n");
  const TermScreen s = showsCells(5, 39, "VFO B  -  14.076.00              USB  ");
  EXPECT_EQ(s.colours(5, 72, 3, 10, 0), "ok");
  EXPECT_EQ(s.text(3, 44, 5), "SPLIT") << s.dump();
  EXPECT_EQ(s.text(4, 37, 1), "►") << "VFO A receives";
  EXPECT_EQ(radioSetsSince(seen), (std::vector<std::string>{"FR1;FL;IF;FR0;FT1;", "FB00014076000;",
                                                            "FR1;MD2;FL;IF;FR0;FT1;"}));

  // The next run reads VFO B in USB already: it sets nothing, and the radio stays as it was.
  EXPECT_EQ(rigctl("X USB -1 x s"), "USB\n0\n1\nVFOB\n");
  EXPECT_EQ(radioSetsSince(seen), std::vector<std::string>{});
}

TEST_F(FlrigPortEndToEnd, AKeyLeftByAClientThatWentAwayIsReleased) {
  std::size_t seen = 0;
  EXPECT_EQ(rigctl("T 1"), "");
  showsCells(8, 5, "XMIT");
  const TermScreen s = term->waitFor(
      [](const TermScreen& t) { return t.text(25, 18, 46).find("RX SENT") != std::string::npos; },
      20s);
  EXPECT_EQ(s.text(25, 18, 46), " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT ") << s.dump();
  showsCells(8, 5, "RCVE");
  EXPECT_EQ(radioCommandsSince(seen), "TX;RX;");
}

TEST_F(FlrigPortEndToEnd, TheTraceNamesTheClientsOfThePort) {
  EXPECT_EQ(rigctl("f"), "14195000\n");
  EXPECT_EQ(rigctl("f"), "14195000\n");
  const TraceFile file = waitForTrace([](const TraceFile& f) {
    return f.notes("flrig#2").size() >= 2 &&
           f.stream("flrig#2", '>').ends_with("</methodResponse>\r\n");
  });
  EXPECT_TRUE(file.malformed.empty()) << file.malformed.front();
  for (const char* client : {"flrig#1", "flrig#2"}) {
    EXPECT_TRUE(file.stream(client, '<').starts_with("POST /RPC2 HTTP/1.1\r\n")) << client;
    EXPECT_NE(file.stream(client, '>').find("<value>14195000</value>"), std::string::npos)
        << client;
  }
}

}  // namespace
}  // namespace quorvan::e2e
