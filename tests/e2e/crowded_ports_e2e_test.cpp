// The shared radio ports crowded with connections that never send a request, or that dribble one
// a byte a second: the real program with its built-in radio in a real terminal, both ports open.
// A new client is still admitted and answered at once; the dribblers are told and disconnected
// ten seconds after their first byte, and an XML-RPC call whose body is shorter than its
// Content-length is refused then.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "free_port.hpp"
#include "loopback_client.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A connection of the test's own, read without waiting.
class Connection {
 public:
  explicit Connection(int port) : fd_(connectToLoopback(port)) {}
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return fd_ >= 0; }
  void send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Takes what has arrived; notes when the server has closed the connection.
  void pump() {
    while (!ended_) {
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        received_.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        ended_ = true;
      } else {
        return;
      }
    }
  }
  bool ended() const { return ended_; }
  const std::string& received() const { return received_; }
  // Sends the request and reads until the answer ends with `until`, or the time is up.
  std::string ask(const std::string& request, const std::string& until) {
    send(request);
    return receiveFromLoopback(fd_, until, 10s);
  }

 private:
  int fd_ = -1;
  std::string received_;
  bool ended_ = false;
};

std::string xmlRpcCall(const std::string& method) {
  const std::string body =
      "<?xml version=\"1.0\"?><methodCall><methodName>" + method + "</methodName></methodCall>";
  return "POST /RPC2 HTTP/1.1\r\nContent-Type: text/xml\r\nContent-length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// What a port is asked and answers, and how it cuts a request that comes a byte a second.
struct PortCase {
  const char* name;
  std::string request;      // a read of the frequency
  std::string answerEnd;    // how its answer ends
  std::string answerPart;   // what its answer holds
  std::string dribbled;     // a request that is not whole within ten seconds at a byte a second
  std::string cutAnswerAt;  // how the cut answer begins
  int port = 0;
};

class CrowdedPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    rigctl = freePort();
    xmlrpc = freePort();
    while (xmlrpc == rigctl) xmlrpc = freePort();
    term = std::make_unique<TmuxTerminal>(
        std::vector<std::string>{QUORVAN_BINARY, "--simulator", "--share", std::to_string(rigctl),
                                 "--share-xmlrpc", std::to_string(xmlrpc)});
    term->waitFor(
        [](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
    term->sendText("1");
    const TermScreen s =
        term->waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
    ASSERT_EQ(s.text(4, 48, 10), " 14.195.00") << s.dump();
    cases = {
        {"rigctl", "f\n", "\n", "14195000\n", "\\get_vfo_info VFOB\n", "RPRT -5\n", rigctl},
        {"XML-RPC", xmlRpcCall("rig.get_vfo"), "</methodResponse>\r\n", "<value>14195000</value>",
         xmlRpcCall("rig.get_vfo"), "HTTP/1.1 408 Request Timeout\r\n", xmlrpc},
    };
  }
  void TearDown() override {
    if (!term) return;
    term->sendText("q");
    term->waitFor([&](const TermScreen&) { return term->paneDead(); });
    EXPECT_TRUE(term->paneDead());
  }

  int rigctl = 0;
  int xmlrpc = 0;
  std::vector<PortCase> cases;
  std::unique_ptr<TmuxTerminal> term;
};

// More connections than a port takes.
constexpr int kCrowd = 70;

TEST_F(CrowdedPorts, IdleConnectionsBeyondTheLimitDoNotShutANewClientOut) {
  std::vector<std::vector<std::unique_ptr<Connection>>> idle(cases.size());
  for (std::size_t p = 0; p < cases.size(); ++p) {
    for (int i = 0; i < kCrowd; ++i) {
      idle[p].push_back(std::make_unique<Connection>(cases[p].port));
      ASSERT_TRUE(idle[p].back()->connected());
    }
  }
  for (std::size_t p = 0; p < cases.size(); ++p) {
    SCOPED_TRACE(cases[p].name);
    Connection late(cases[p].port);
    const std::string answer = late.ask(cases[p].request, cases[p].answerEnd);
    EXPECT_NE(answer.find(cases[p].answerPart), std::string::npos) << answer;
    // The oldest idle ones made room, in the order they came; the newest stay.
    const auto closedBefore = Clock::now() + 10s;
    for (int i = 0; i < kCrowd - 63; ++i) {
      while (!idle[p][i]->ended() && Clock::now() < closedBefore) {
        idle[p][i]->pump();
        std::this_thread::sleep_for(20ms);
      }
      EXPECT_TRUE(idle[p][i]->ended()) << i;
      EXPECT_EQ(idle[p][i]->received(), "") << i;
    }
    for (int i = kCrowd - 63; i < kCrowd; ++i) {
      idle[p][i]->pump();
      EXPECT_FALSE(idle[p][i]->ended()) << i;
    }
    EXPECT_NE(late.ask(cases[p].request, cases[p].answerEnd).find(cases[p].answerPart),
              std::string::npos)
        << "the new client keeps its place";
  }
}

TEST_F(CrowdedPorts, ConnectionsThatDribbleARequestDoNotShutANewClientOutAndAreCut) {
  std::vector<std::vector<std::unique_ptr<Connection>>> slow(cases.size());
  for (std::size_t p = 0; p < cases.size(); ++p) {
    for (int i = 0; i < kCrowd; ++i) {
      slow[p].push_back(std::make_unique<Connection>(cases[p].port));
      ASSERT_TRUE(slow[p].back()->connected());
    }
  }
  std::size_t sent = 0;
  const auto dribble = [&] {
    for (std::size_t p = 0; p < cases.size(); ++p) {
      for (auto& c : slow[p]) {
        c->pump();
        if (!c->ended()) c->send(cases[p].dribbled.substr(sent, 1));
      }
    }
    ++sent;
  };
  for (int second = 0; second < 3; ++second) {
    dribble();
    std::this_thread::sleep_for(1s);
  }
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.name);
    Connection late(c.port);
    const std::string answer = late.ask(c.request, c.answerEnd);
    EXPECT_NE(answer.find(c.answerPart), std::string::npos) << answer;
  }
  // A byte a second does not keep a connection: each is cut ten seconds after its first byte
  // (told so), unless it was closed before to make room.
  const auto cutBefore = Clock::now() + 30s;
  const auto allEnded = [&] {
    for (const auto& port : slow) {
      for (const auto& c : port) {
        if (!c->ended()) return false;
      }
    }
    return true;
  };
  while (!allEnded() && Clock::now() < cutBefore && sent < cases[0].dribbled.size() - 1) {
    dribble();
    std::this_thread::sleep_for(1s);
  }
  while (!allEnded() && Clock::now() < cutBefore) {
    for (auto& port : slow) {
      for (auto& c : port) c->pump();
    }
    std::this_thread::sleep_for(50ms);
  }
  for (std::size_t p = 0; p < cases.size(); ++p) {
    SCOPED_TRACE(cases[p].name);
    for (int i = 0; i < kCrowd; ++i) {
      const Connection& c = *slow[p][i];
      EXPECT_TRUE(c.ended()) << i;
      if (!c.received().empty()) {
        EXPECT_TRUE(c.received().starts_with(cases[p].cutAnswerAt)) << i << ": " << c.received();
      }
    }
  }
}

TEST_F(CrowdedPorts, ACallWhoseBodyIsShorterThanItsLengthIsRefusedAtTheLimit) {
  const std::string whole = xmlRpcCall("rig.get_vfo");
  Connection shortBody(xmlrpc);
  shortBody.send(whole.substr(0, whole.size() - 10));
  Connection sound(xmlrpc);
  EXPECT_NE(sound.ask(whole, "</methodResponse>\r\n").find("<value>14195000</value>"),
            std::string::npos)
      << "a whole call is answered at once";
  // Not before its time: the rest may still come.
  std::this_thread::sleep_for(5s);
  shortBody.pump();
  EXPECT_EQ(shortBody.received(), "");
  EXPECT_FALSE(shortBody.ended());
  const auto before = Clock::now() + 20s;
  while (!shortBody.ended() && Clock::now() < before) {
    shortBody.pump();
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(shortBody.ended());
  EXPECT_TRUE(shortBody.received().starts_with("HTTP/1.1 400 Bad Request\r\n"))
      << shortBody.received();
  EXPECT_NE(shortBody.received().find("\r\nConnection: close\r\n"), std::string::npos);
}

}  // namespace
}  // namespace quorvan::e2e
