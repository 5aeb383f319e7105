// The shared radio port's sockets on the loopback address: connections, what clients send and
// are sent, slow and vanished clients, the port already taken, and the waits they end.
#include "network/tcp_client_links.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "linux/event_waiter.hpp"
#include "support/pty_pair.hpp"

namespace quorvan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A client program: a blocking socket connected to the port, on the IPv4 loopback address or
// on IPv6's ("::1").
class Client {
 public:
  explicit Client(std::uint16_t port, const std::string& address = "127.0.0.1") {
    const bool v6 = address.find(':') != std::string::npos;
    fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sockaddr_storage has room for either family; length then tells connect() which of the two
    // structures was filled in.
    sockaddr_storage to{};
    socklen_t length = 0;
    if (v6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&to);
      a->sin6_family = AF_INET6;
      a->sin6_port = htons(port);
      ::inet_pton(AF_INET6, address.c_str(), &a->sin6_addr);
      length = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&to);
      a->sin_family = AF_INET;
      a->sin_port = htons(port);
      ::inet_pton(AF_INET, address.c_str(), &a->sin_addr);
      length = sizeof *a;
    }
    // A constructor cannot use the ASSERT macros, as they return a value-less result from the
    // function, so a failed connection is thrown and ends the test.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), length) != 0) {
      throw std::runtime_error("cannot connect");
    }
  }
  // The TCP port the client's side of the connection has.
  std::uint16_t localPort() const {
    // The kernel picks this port during connect(), so it can only be asked for afterwards. The
    // server sees the same number as the peer's port.
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port
                     : reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
  }
  ~Client() { close(); }
  // May be called more than once: the descriptor becomes -1, so the destructor does not close a
  // number that has since been given to another socket.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Ends one direction only. The server reads an end of input, while receive() goes on working.
  void shutdownSending() { ::shutdown(fd_, SHUT_WR); }
  void send(const std::string& text) {
    // MSG_NOSIGNAL turns a write to a broken connection into an error return instead of a SIGPIPE
    // that would end the whole test program.
    ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(text.size()));
  }
  // What arrives within the time; stops early at the end of the connection.
  std::string receive(std::chrono::milliseconds within, bool* ended = nullptr) {
    std::string out;
    // While the connection stays open, the full time is used even if the expected text came at
    // once. Tests that expect the connection to end can therefore allow a long time at no cost.
    const auto until = Clock::now() + within;
    while (Clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      // Waits in slices of 10 ms, so the deadline is looked at again even when nothing arrives.
      if (::poll(&p, 1, 10) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      // Zero is an orderly end and a negative value an error such as a reset; both count as ended.
      // On a timeout *ended is not written, so callers set it to false first.
      if (n <= 0) {
        if (ended != nullptr) *ended = true;
        break;
      }
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int fd_ = -1;
};

class SharedPortSockets : public testing::Test {
 protected:
  // take() until the inputs seen satisfy pred, or a second has passed.
  std::vector<ClientInput> takeUntil(
      const std::function<bool(const std::vector<ClientInput>&)>& pred) {
    // Starts empty at each call: inputs taken by an earlier call are not seen again. The result is
    // returned on a timeout too, so callers still have to check it for what they waited for.
    std::vector<ClientInput> seen;
    const auto until = Clock::now() + 1s;
    // The predicate gets everything gathered so far, not just the latest batch, and runs again
    // before each further take().
    while (!pred(seen) && Clock::now() < until) {
      for (ClientInput& in : links.take()) seen.push_back(std::move(in));
      std::this_thread::sleep_for(2ms);
    }
    return seen;
  }
  static bool has(const std::vector<ClientInput>& seen, ClientInput::Kind kind) {
    for (const ClientInput& in : seen) {
      if (in.kind == kind) return true;
    }
    return false;
  }
  // Joins the bytes of all clients in order of arrival. TCP may deliver one send in several
  // pieces, so tests compare the joined text rather than single inputs.
  static std::string receivedText(const std::vector<ClientInput>& seen) {
    std::string text;
    for (const ClientInput& in : seen) {
      if (in.kind == ClientInput::Kind::Received) text += in.bytes;
    }
    return text;
  }

  // Port 0 lets the kernel choose a free port, so tests running side by side do not collide;
  // port() then asks which one it was.
  SharedPortSockets() { links.listen(kRigctlPort, ShareEndpoint{"127.0.0.1", 0}); }
  std::uint16_t port() const { return links.tcpPort(kRigctlPort); }

  TcpClientLinks links;
};

TEST_F(SharedPortSockets, AClientConnectsSendsIsAnsweredAndGoes) {
  Client client(port());
  auto seen = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::Connected); });
  ASSERT_TRUE(has(seen, ClientInput::Kind::Connected));
  // The client has sent nothing yet, so the first input is its connection, and its number
  // identifies the client in the rest of the test.
  const ClientId id = seen.front().client;

  client.send("f\nm\n");
  seen = takeUntil([](const auto& s) { return receivedText(s) == "f\nm\n"; });
  EXPECT_EQ(receivedText(seen), "f\nm\n");
  EXPECT_EQ(seen.front().client, id);

  links.send(id, "14195000\n");
  // The connection stays open, so this takes the full 200 ms and would also catch anything sent
  // after the answer.
  EXPECT_EQ(client.receive(200ms), "14195000\n");

  // A client that goes sends nothing more; it is gone for good once the program writes to it.
  client.close();
  // To the server a closed socket first looks just like one whose sending side was shut, so
  // InputEnded is reported here and not yet Closed.
  seen = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::InputEnded); });
  ASSERT_TRUE(has(seen, ClientInput::Kind::InputEnded));
  EXPECT_EQ(seen.back().client, id);
  // The predicate writes on every round on purpose. The first write to a vanished peer is usually
  // accepted by the kernel and only then answered with a reset, so it takes a later round to find
  // the connection broken.
  seen = takeUntil([&](const auto& s) {
    links.send(id, "RPRT 0\n");
    return has(s, ClientInput::Kind::Closed);
  });
  ASSERT_TRUE(has(seen, ClientInput::Kind::Closed));
  EXPECT_TRUE(links.take().empty()) << "a closed client is reported once";
}

// A script's pipe: the client shuts its sending side and still reads what it is owed.
TEST_F(SharedPortSockets, AClientThatShutsItsSendingSideStillGetsItsAnswers) {
  Client client(port());
  auto seen = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::Connected); });
  ASSERT_FALSE(seen.empty());
  const ClientId id = seen.front().client;
  client.send("f\n");
  client.shutdownSending();
  seen = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::InputEnded); });
  EXPECT_EQ(receivedText(seen), "f\n");
  ASSERT_TRUE(has(seen, ClientInput::Kind::InputEnded));
  // The answer is queued after the client's input has ended, and close() follows at once: neither
  // event may throw away what is still to be sent.
  links.send(id, "14195000\n");
  links.close(id);
  bool ended = false;
  // Returns as soon as the connection ends, so two seconds is only the upper limit; the flag tells
  // a real end from a timeout.
  EXPECT_EQ(client.receive(2s, &ended), "14195000\n");
  EXPECT_TRUE(ended) << "closed once its answers went out";
}

TEST_F(SharedPortSockets, ClosingSendsWhatWasQueuedFirst) {
  Client client(port());
  const auto seen = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::Connected); });
  ASSERT_FALSE(seen.empty());
  links.send(seen.front().client, "RPRT 0\n");
  // Here the client has shut nothing, so the end it sees comes from this call alone.
  links.close(seen.front().client);
  bool ended = false;
  EXPECT_EQ(client.receive(1s, &ended), "RPRT 0\n");
  EXPECT_TRUE(ended);
  // A close asked for by the program is reported through take() as well, just like one caused by
  // the client.
  const auto after = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::Closed); });
  EXPECT_TRUE(has(after, ClientInput::Kind::Closed));
}

TEST_F(SharedPortSockets, AClientThatNeverReadsIsDisconnectedOnceItsQueueIsFull) {
  Client client(port());
  const auto seen = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::Connected); });
  ASSERT_FALSE(seen.empty());
  // 20000 answers of 1000 bytes make 20 MB for a client that reads none of it. The loop does not
  // stop when the client is dropped, so send() also has to bear a client that is already being
  // disconnected.
  const std::string answer(1000, 'x');
  const auto start = Clock::now();
  // The kernel's buffers take some of it; the rest piles up in the queue until the bound.
  for (int i = 0; i < 20000; ++i) links.send(seen.front().client, answer);
  EXPECT_LT(Clock::now() - start, 2s) << "sending never blocks";
  // The disconnection is not returned by send(); it is learnt from a later take().
  const auto after = takeUntil([](const auto& s) { return has(s, ClientInput::Kind::Closed); });
  EXPECT_TRUE(has(after, ClientInput::Kind::Closed));
}

TEST_F(SharedPortSockets, ManyClientsAtOnceAreTakenApart) {
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 20; ++i) clients.push_back(std::make_unique<Client>(port()));
  for (int i = 0; i < 20; ++i) clients[i]->send("client " + std::to_string(i) + "\n");
  const auto seen = takeUntil([](const auto& s) {
    // Each client sends one short line, so twenty Received inputs stand for all twenty clients.
    // The comparison adds 1 for a Received input and 0 for others.
    int received = 0;
    for (const ClientInput& in : s) received += in.kind == ClientInput::Kind::Received;
    return received >= 20;
  });
  std::map<ClientId, std::string> byClient;
  // The map gets one entry for each client number in any input, so two clients sharing a number
  // would leave fewer than 20 entries.
  for (const ClientInput& in : seen) byClient[in.client] += in.bytes;
  EXPECT_EQ(byClient.size(), 20u);
}

// Each shared port speaks its own protocol: every input of a client says which one it came
// through, and the numbers of the clients never meet.
TEST_F(SharedPortSockets, EachClientIsReportedWithThePortItCameThrough) {
  // The 7 is a key that tells this shared port from kRigctlPort, not a TCP port number; the kernel
  // chooses that one, as for the fixture's port.
  constexpr SharedPort kOther{7};
  links.listen(kOther, ShareEndpoint{"127.0.0.1", 0});
  ASSERT_NE(links.tcpPort(kOther), port());
  Client rigctl(port());
  Client other(links.tcpPort(kOther));
  rigctl.send("f\n");
  other.send("ping\n");
  // "f\n" has 2 bytes and "ping\n" has 5, so 7 bytes mean that both lines are complete.
  const auto seen = takeUntil([](const auto& s) { return receivedText(s).size() >= 7; });
  std::map<ClientId, SharedPort> portOf;
  std::map<SharedPort, std::string> textOn;
  for (const ClientInput& in : seen) {
    if (in.kind == ClientInput::Kind::Connected) portOf[in.client] = in.port;
    if (in.kind == ClientInput::Kind::Received) {
      // at() throws when the client has no entry yet, so this also checks that a client's
      // connection is reported before its data.
      EXPECT_EQ(portOf.at(in.client), in.port);
      textOn[in.port] += in.bytes;
    }
  }
  EXPECT_EQ(portOf.size(), 2u);
  EXPECT_EQ(textOn[kRigctlPort], "f\n");
  EXPECT_EQ(textOn[kOther], "ping\n");
}

// The program is told where each client connects from, as the list of clients shows it: the
// address and the client's own port, an IPv6 address in brackets.
TEST(SharedPortPeers, EachConnectionIsReportedWithTheClientsAddressAndPort) {
  struct Case {
    std::string address;
    std::string shown;  // the peer's text before its port
  };
  for (const Case& c : {Case{"127.0.0.1", "127.0.0.1:"}, Case{"::1", "[::1]:"}}) {
    // Each address gets its own links object, so both rounds can use kRigctlPort and nothing
    // carries over from the first.
    TcpClientLinks links;
    try {
      links.listen(kRigctlPort, ShareEndpoint{c.address, 0});
    } catch (const std::runtime_error& error) {
      // A machine without IPv6 (a container may have none) cannot listen on ::1.
      if (c.address == "::1") continue;
      FAIL() << error.what();
    }
    Client client(links.tcpPort(kRigctlPort), c.address);
    std::vector<ClientInput> seen;
    const auto until = Clock::now() + 1s;
    while (seen.empty() && Clock::now() < until) {
      seen = links.take();
      std::this_thread::sleep_for(2ms);
    }
    // The loop stops at the first batch that is not empty and the client sends nothing, so there
    // is exactly one input, the connection.
    ASSERT_EQ(seen.size(), 1u) << c.address;
    EXPECT_EQ(seen.front().kind, ClientInput::Kind::Connected);
    EXPECT_EQ(seen.front().peer, c.shown + std::to_string(client.localPort()));
  }
}

TEST_F(SharedPortSockets, APortAlreadyTakenIsToldWithTheSystemsReason) {
  try {
    TcpClientLinks second;
    // The fixture is already listening on this port, so the second listener is refused by the
    // system.
    second.listen(kRigctlPort, ShareEndpoint{"127.0.0.1", port()});
    FAIL() << "a second listener on the same port";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("127.0.0.1:" + std::to_string(port())),
              std::string::npos)
        << error.what();
    // The system's text for this error is "Address already in use"; looking for part of it leaves
    // the wording around it free.
    EXPECT_NE(std::string(error.what()).find("in use"), std::string::npos) << error.what();
  }
}

TEST(SharedPortListener, ThePortIsTakenAgainAtOnceAfterTheProgramLetItGo) {
  std::uint16_t port = 0;
  {
    TcpClientLinks first;
    first.listen(kRigctlPort, ShareEndpoint{"127.0.0.1", 0});
    port = first.tcpPort(kRigctlPort);
    Client client(port);
    std::vector<ClientInput> seen;
    // At most 100 rounds of 2 ms. The connection has to be taken first, as close() needs the
    // client's number.
    for (int i = 0; i < 100 && seen.empty(); ++i) {
      seen = first.take();
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(seen.empty());
    first.close(seen.front().client);  // the server's side closes first: its side waits
  }
  TcpClientLinks again;
  // The side that closes first keeps the connection in TIME_WAIT for a while, and a plain bind()
  // to that port then fails as in use. Listening again at once needs address reuse set on the
  // socket.
  EXPECT_NO_THROW(again.listen(kRigctlPort, ShareEndpoint{"127.0.0.1", port}));
}

// Processor time used by all threads of the process. Unlike Clock it stands still while the
// process sleeps, so it tells a quiet wait from a busy one.
std::chrono::nanoseconds cpuTime() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class SharedPortWait : public testing::Test {
 protected:
  SharedPortWait() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    keysRead = fds[0];
    keysWrite = fds[1];
    serial.open(1);
    links.listen(kRigctlPort, ShareEndpoint{"127.0.0.1", 0});
  }
  ~SharedPortWait() override {
    ::close(keysRead);
    ::close(keysWrite);
  }
  // Measures how long a wait lasted. A result far below the timeout means an event ended it; one
  // at or above the timeout means nothing did.
  Clock::duration timed(WaitFor what, std::chrono::milliseconds timeout) {
    const auto start = Clock::now();
    waiter.wait(what, timeout);
    return Clock::now() - start;
  }

  int keysRead = -1, keysWrite = -1;
  // Declared before serial, whose initialiser asks it for the slave's path.
  testing_support::PtyPair radio;
  SignalEvents signals;
  Keyboard keyboard{keysRead, KeyDecoder::Encoding::Utf8};
  PosixSerialPort serial{SerialSettings{radio.slavePath(), "", Handshake::RtsCts}};
  TcpClientLinks links;
  // Holds a pointer to links, and being declared last it is built after everything it is given and
  // destroyed before it.
  EventWaiter waiter{keyboard, serial, signals, {}, &links};
};

TEST_F(SharedPortWait, AClientEndsAWaitForClientsAndNoOther) {
  Client client(links.tcpPort(kRigctlPort));
  EXPECT_LT(timed(WaitFor::Keys | WaitFor::Clients, 5s), 1s) << "the connection ends it";
  // The connection has not been taken yet, so it is still pending during this wait; the wait runs
  // its full 80 ms only because clients were not asked for.
  EXPECT_GE(timed(WaitFor::KeysAndRadio, 80ms), 80ms) << "a wait without clients goes on";
  // Takes the connection. Left pending, it would end the next wait at once.
  links.take();
  EXPECT_GE(timed(WaitFor::Clients, 80ms), 80ms) << "nothing more to take";
  client.send("f\n");
  EXPECT_LT(timed(WaitFor::Clients, 5s), 1s);
}

TEST_F(SharedPortWait, IdleClientsAndAVanishedOneCostNoTime) {
  Client idle(links.tcpPort(kRigctlPort));
  Client leaving(links.tcpPort(kRigctlPort));
  // Fifty rounds of at least 2 ms give both connections 100 ms or more to be accepted and taken,
  // so that neither disturbs the measurement.
  for (int i = 0; i < 50; ++i) {
    links.take();
    std::this_thread::sleep_for(2ms);
  }
  leaving.close();
  // Waits until the closed connection has been noticed, so that the next take() finds the
  // departure.
  waiter.wait(WaitFor::Clients, 1s);
  links.take();  // the departure is taken
  const auto before = cpuTime();
  timed(WaitFor::Keys | WaitFor::Clients, 300ms);
  // A socket whose peer has closed stays readable for good. A waiter that went on watching it
  // would spin and use close to 300 ms of processor time in this wait; a sleeping one uses almost
  // none.
  EXPECT_LT(cpuTime() - before, 100ms);
}

}  // namespace
}  // namespace quorvan
