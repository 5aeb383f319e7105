// The byte trace of a whole run: the real program in a real terminal with its panel, a radio on
// a pseudo-terminal answered by the simulated radio (the test records every byte both ways), and
// two clients of the shared radio port. Read back by the test's own reader, the trace holds
// every byte of each party in order; with a small bound, flooded by a client, it never passes
// the bound and what it keeps of each party is the newest part.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "free_port.hpp"
#include "loopback_client.hpp"
#include "sim/simulated_radio.hpp"
#include "support/trace_reader.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::parseTrace;
using testing_support::readWholeFile;
using testing_support::TraceFile;

// The radio: the simulated TS-450S answering on a pseudo-terminal, with a record of every byte
// it received and sent.
class RecordedRadio {
 public:
  RecordedRadio()
      : server_([this] {
          while (!stop_) {
            const std::string got = line_.receive(std::chrono::milliseconds(20), ";");
            if (got.empty()) continue;
            const auto answers = radio_.receive(got, std::chrono::steady_clock::now());
            std::lock_guard lock(mutex_);
            received_ += got;
            for (const std::string& answer : answers) {
              line_.send(answer);
              sent_ += answer;
            }
          }
        }) {}
  ~RecordedRadio() {
    stop_ = true;
    server_.join();
  }
  const std::string& slavePath() const { return line_.slavePath(); }
  std::string received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::string sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  RadioLine line_;
  sim::SimulatedRadio radio_;
  mutable std::mutex mutex_;
  std::string received_;
  std::string sent_;
  std::atomic<bool> stop_{false};
  std::thread server_;  // last: it uses everything above
};

// A client of the shared radio port that keeps everything it sent and received.
class RecordedClient {
 public:
  explicit RecordedClient(int port) : fd_(connectToLoopback(port)) {}
  ~RecordedClient() { leave(); }
  bool connected() const { return fd_ >= 0; }
  void leave() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Sends the request and reads until the answers so far end with `until`; what was read.
  std::string ask(const std::string& request, const std::string& until,
                  std::chrono::milliseconds within = 10s) {
    ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
    sent += request;
    const std::string got = receiveFromLoopback(fd_, until, within);
    received += got;
    return got;
  }

  std::string sent;
  std::string received;

 private:
  int fd_ = -1;
};

class TraceOfARun : public ::testing::Test {
 protected:
  TraceOfARun() {
    directory = fs::temp_directory_path() / ("quorvan-trace-e2e-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    trace = (directory / "trace.txt").string();
  }
  ~TraceOfARun() override { fs::remove_all(directory); }

  // The panel on the radio, its radio port shared and traced, up to its first picture.
  void start(const std::string& limitKib) {
    term = std::make_unique<TmuxTerminal>(std::vector<std::string>{
        QUORVAN_BINARY, "--com1", radio.slavePath(), "--share", std::to_string(port), "--trace",
        trace, "--trace-limit", limitKib});
    term->waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
    term->sendText("1");
    showsVfoA(" 14.195.00");
  }
  void showsVfoA(const std::string& text) {
    const TermScreen s =
        term->waitFor([&](const TermScreen& t) { return t.text(4, 48, 10) == text; });
    ASSERT_EQ(s.text(4, 48, 10), text) << s.dump();
  }
  // Waits until the trace holds, under the party and mark, what `expected` says; the last
  // reading of the file.
  TraceFile waitForTrace(const std::function<bool(const TraceFile&)>& expected) const {
    return testing_support::waitForTrace(trace, expected, std::chrono::seconds(10));
  }
  // Once everything the radio sent has been read, the program is quit.
  void quit() {
    waitForTrace([&](const TraceFile& f) { return f.stream("radio", '<') == radio.sent(); });
    term->sendText("q");
    term->waitFor([&](const TermScreen&) { return term->paneDead(); });
    ASSERT_TRUE(term->paneDead());
  }

  fs::path directory;
  std::string trace;
  RecordedRadio radio;
  int port = freePort();
  std::unique_ptr<TmuxTerminal> term;
};

TEST_F(TraceOfARun, HoldsEveryByteOfThePanelAndTwoClients) {
  start("4096");
  RecordedClient first(port);
  ASSERT_TRUE(first.connected());
  EXPECT_EQ(first.ask("f\n", "\n"), "14195000\n");
  RecordedClient second(port);
  ASSERT_TRUE(second.connected());
  EXPECT_EQ(second.ask("m\n", "500\n"), "USB\n500\n");
  EXPECT_EQ(first.ask("F 7074000\n", "RPRT 0\n"), "RPRT 0\n");
  showsVfoA("  7.074.00");
  EXPECT_EQ(second.ask("\\get_freq\n", "\n"), "7074000\n");
  second.ask(std::string("\x01\xff\\x\n", 5), "\n");  // bytes that are no text, traced as well
  term->sendKey("Up");
  showsVfoA("  7.074.01");
  first.leave();
  second.leave();
  waitForTrace([](const TraceFile& f) {
    return f.notes("rigctl#1").size() == 3 && f.notes("rigctl#2").size() == 3;
  });
  quit();

  const TraceFile file = parseTrace(readWholeFile(trace));
  EXPECT_TRUE(file.malformed.empty()) << file.malformed.front();
  EXPECT_EQ(file.stream("radio", '>'), radio.received());
  EXPECT_EQ(file.stream("radio", '<'), radio.sent());
  EXPECT_NE(radio.received().find("FA00007074000;"), std::string::npos) << "the client's set";
  EXPECT_EQ(file.stream("rigctl#1", '<'), first.sent);
  EXPECT_EQ(file.stream("rigctl#1", '>'), first.received);
  EXPECT_EQ(file.stream("rigctl#2", '<'), second.sent);
  EXPECT_EQ(file.stream("rigctl#2", '>'), second.received);
  // A client that ends its side is still owed its answers; the program then closes it.
  for (const char* client : {"rigctl#1", "rigctl#2"}) {
    EXPECT_EQ(file.notes(client),
              (std::vector<std::string>{"connected", "ended its input", "closed by the program"}))
        << client;
  }
  const std::vector<std::string> opened = file.notes("radio");
  const std::string com1 = "opened COM1 (" + radio.slavePath() + ")";
  EXPECT_EQ(opened, (std::vector<std::string>{com1, "closed", com1, "closed"}));
  for (std::size_t i = 1; i < file.lines.size(); ++i) {
    EXPECT_LE(file.lines[i - 1].ms, file.lines[i].ms) << "line " << i;
  }
}

TEST_F(TraceOfARun, StaysWithinItsBoundAndKeepsTheNewestPart) {
  constexpr std::uintmax_t kLimit = 16 * 1024;
  start("16");
  RecordedClient client(port);
  ASSERT_TRUE(client.connected());
  std::string flood;
  std::string answers;
  for (int i = 0; i < 3000; ++i) {
    flood += "f\n";
    answers += "14195000\n";
  }
  // The answers come in as the program gives them: the file's size is looked at meanwhile.
  std::atomic<bool> flooding{true};
  std::uintmax_t largest = 0;
  std::thread watcher([&] {
    while (flooding) {
      std::error_code error;
      largest = std::max(largest, fs::file_size(trace, error));
      std::this_thread::sleep_for(1ms);
    }
  });
  EXPECT_EQ(client.ask(flood, answers, 30s), answers);
  flooding = false;
  watcher.join();
  EXPECT_LE(largest, kLimit);
  term->sendKey("Up");
  showsVfoA(" 14.195.01");
  quit();

  EXPECT_LE(fs::file_size(trace), kLimit);
  const TraceFile file = parseTrace(readWholeFile(trace));
  EXPECT_TRUE(file.malformed.empty()) << file.malformed.front();
  ASSERT_EQ(file.header.size(), 5u);
  EXPECT_EQ(file.notes("trace").size(), 1u) << "the older half was dropped";
  const struct {
    std::string party;
    char mark;
    std::string all;
  } streams[] = {{"radio", '>', radio.received()},
                 {"radio", '<', radio.sent()},
                 {"rigctl#1", '<', client.sent},
                 {"rigctl#1", '>', client.received}};
  for (const auto& stream : streams) {
    EXPECT_TRUE(stream.all.ends_with(file.stream(stream.party, stream.mark)))
        << stream.party << " " << stream.mark << ": not the newest part";
  }
  EXPECT_TRUE(file.stream("radio", '>').ends_with("FL;PT;FS;IF;"))
      << "the last poll, after the flood";
  EXPECT_GT(file.stream("rigctl#1", '>').size(), 1000u);
}

}  // namespace
}  // namespace quorvan::e2e
