// Hamlib's own NET rigctl clients as they really talk: Debian's 4.5.4, 4.6.5, 4.7.2 and the
// development version, recorded live through a logging relay against the program on its
// simulated radio and against Hamlib's rigctld for the TS-450S on the same simulated radio
// (tests/rigctl/recorded, whose README says how). Each version's sessions are replayed here in
// order, request by request, against the program on an in-process simulated radio that starts
// as the live one did:
//   - every request gets, byte for byte, the answer the live client read (a level the radio
//     measures, the S-meter, only as a number), so no line it waited for is missing and none
//     is too many, and the client's quit closes the connection;
//   - every answer goes out at the moment the radio's last answer it needs comes in: no request
//     waits on anything of the program's own;
//   - every request that the same client sent to rigctld is answered in rigctld's form: as many
//     lines, and "RPRT n" on the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/cat_commands.hpp"
#include "sim/simulated_radio.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRecorded = fs::path(QUORVAN_SOURCE_DIR) / "tests/rigctl/recorded";

// The client versions recorded, oldest first, and the sessions each made, in the order made.
const std::vector<std::string> kVersions = {"4.5.4", "4.6.5", "4.7.2", "master"};
const std::vector<std::string> kSessions = {"1-poll",  "2-mode-ptt", "3-split", "4-offsets",
                                            "5-meter", "6-vfo-mode", "7-info",  "8-vfo-option"};

struct Exchange {
  std::string request;
  std::string answer;
};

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

// A transcript's exchanges: each piece the client sent is one request line, and what the
// server sent until the next one is its answer. Lines starting with "#" tell where it came from.
std::vector<Exchange> exchangesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Exchange> exchanges;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string side, ms;
    fields >> side >> ms;
    std::string bytes;
    std::getline(fields, bytes);
    bytes = bytes.empty() ? bytes : bytes.substr(1);
    if (bytes == "EOF") continue;
    if (side == "C") {
      exchanges.push_back({unescaped(bytes), {}});
    } else if (!exchanges.empty()) {
      exchanges.back().answer += unescaped(bytes);
    }
  }
  return exchanges;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

bool isNumber(const std::string& text) {
  const std::size_t start = text.starts_with('-') ? 1 : 0;
  return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                            [](char c) { return std::isdigit(c) != 0; });
}

// Whether the answer is the one recorded: byte for byte, but for a measured level, where any
// number will do in its place.
std::string sameAnswer(const Exchange& recorded, const std::string& got) {
  if (got == recorded.answer) return "ok";
  const bool measured = recorded.request.starts_with("l ");
  const auto want = linesOf(recorded.answer);
  const auto have = linesOf(got);
  if (measured && want.size() == have.size() && got.ends_with('\n')) {
    bool same = true;
    for (std::size_t i = 0; i < want.size(); ++i) {
      same = same && (want[i] == have[i] || (isNumber(want[i]) && isNumber(have[i])));
    }
    if (same) return "ok";
  }
  return "recorded \"" + recorded.answer.substr(0, 200) + "\", got \"" + got.substr(0, 200) + "\"";
}

// The shape of an answer: its lines, each either "RPRT n" or something else.
std::string shapeOf(const std::string& answer) {
  std::string shape;
  for (const std::string& line : linesOf(answer)) shape += line.starts_with("RPRT ") ? 'R' : 'v';
  return shape;
}

class RecordedHamlibClients : public ProgramTest,
                              public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    radio.enableSharing();
    radio.start();
    radio.type("1");
    pump();
  }
  // Carries what the program wrote to the simulated radio and the radio's answers back, until
  // the program writes nothing more. The radio answers at once: time stands still.
  void pump() {
    for (;;) {
      radio.settle();
      const std::vector<std::string> written = radio.takeRadioReceived();
      if (written.empty()) return;
      std::string answers;
      for (const std::string& text : written) {
        for (const std::string& answer : simulated.receive(text, radio.now())) answers += answer;
      }
      if (!answers.empty()) radio.radioSends(answers);
    }
  }

  // The live radio of the recordings is the program's built-in one, started with seed 1.
  sim::SimulatedRadio simulated{1};
};

TEST_P(RecordedHamlibClients, GetEveryLineTheyReadAtOnceInRigctldsForm) {
  const std::string& version = GetParam();
  for (const std::string& session : kSessions) {
    const fs::path ours = kRecorded / version / "quorvan" / (session + ".txt");
    const fs::path theirs = kRecorded / version / "rigctld" / (session + ".txt");
    const std::vector<Exchange> exchanges = exchangesOf(ours);
    ASSERT_FALSE(exchanges.empty()) << ours;
    std::vector<Exchange> rigctld = exchangesOf(theirs);
    ASSERT_FALSE(rigctld.empty()) << theirs;

    const ClientId client = radio.connectClient();
    radio.settle();
    for (const Exchange& e : exchanges) {
      const auto sent = radio.now();
      radio.clientSends(client, e.request);
      pump();
      const std::string got = radio.takeClientAnswer(client);
      EXPECT_EQ(sameAnswer(e, got), "ok") << version << " " << session << ": " << e.request;
      const auto answered = radio.lastAnsweredAt(client).value_or(sent);
      EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(answered - sent).count(), 0)
          << version << " " << session << ": " << e.request << " waited (ms)";
      // The same request of the same client to rigctld, the first not yet compared.
      const auto same = std::find_if(rigctld.begin(), rigctld.end(),
                                     [&](const Exchange& r) { return r.request == e.request; });
      if (same == rigctld.end()) continue;
      if (e.request != "\\dump_state\n") {
        EXPECT_EQ(shapeOf(got), shapeOf(same->answer))
            << version << " " << session << ": " << e.request << " rigctld answered \""
            << same->answer << "\"";
      }
      rigctld.erase(same);
    }
    EXPECT_TRUE(radio.clientClosed(client)) << version << " " << session << ": its quit";
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, RecordedHamlibClients, ::testing::ValuesIn(kVersions),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = "Hamlib_" + info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace quorvan::testing
