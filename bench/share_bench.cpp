// The shared radio port under load: 1, 8 and 16 clients each polling f, m, t and v five times a
// second, against the program (the panel running headless on the simulated radio, its operator
// pressing a key at a random moment of each second), against a minimal server that answers the same
// lines with fixed texts at once (the floor: what the kernel and the clients themselves cost), and
// against Hamlib's rigctld for the TS-450S (model 2003) on the same simulated radio. Prints, side
// by side, the clients' round trips (p50, p99, and for the program the part from a request's
// sending to its answer being handed to the socket), the number of round trips measured, and
// the bytes per second on the serial line next to the panel's own traffic without clients. Two
// more cases load the program the same way while its operator reads the S-meter each second,
// and while the line takes as long to send as a real port's does. The serial line runs through
// a relay that counts its bytes; the simulated radio answers after 300 ms and paces its answers
// at 4800 baud, as the real one does. Then reads that need the radio, one client against the
// program and against rigctld: VFO B's frequency (i) after a set and S-meter readings (l
// STRENGTH), beside the radio's own answer time to "SM;" and the target for such a read (the
// radio's answer time and under 10 ms); and a Hamlib 4.6+ client replayed as recorded live, a
// connection for each session: it opens, sets the mode (\get_lock_mode, M USB 2400), keys and
// releases the transmitter. Run: build/<preset>/bench/quorvan_share_bench (SHARE_BENCH_SAMPLES:
// round trips per polling case, default 2000; SHARE_BENCH_SECONDS: the shortest case, default 8;
// SHARE_BENCH_CLIENTS: one client count only; SHARE_BENCH_RADIO_SAMPLES: rounds of the reads
// and sessions, default 100; SHARE_BENCH_PART=radio: those alone; SHARE_BENCH_ONLY_QUORVAN: no
// rigctld; SHARE_BENCH_RIGCTLD: the rigctld to run, default the one on the PATH).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flow/program.hpp"
#include "linux/event_waiter.hpp"
#include "linux/signals.hpp"
#include "network/tcp_client_links.hpp"
#include "platform/platform.hpp"
#include "serial/posix_serial_port.hpp"
#include "sim/sim_server.hpp"
#include "terminal/keyboard.hpp"

namespace {

using namespace quorvan;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int fromEnvironment(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : otherwise;
}

const int kShortestCase = fromEnvironment("SHARE_BENCH_SECONDS", 8);  // seconds
const int kSamplesPerCase = fromEnvironment("SHARE_BENCH_SAMPLES", 2000);
constexpr auto kPollEvery = 200ms;
// The simulated radio answers after 300 ms, and then at 4800 baud.
constexpr auto kAnswersAfterTheWindow = 1s;
constexpr int kAsksPerPoll = 4;

// How long a case runs: long enough for its round trips, and never shorter than the shortest.
std::chrono::seconds caseLength(int clients) {
  if (clients == 0) return std::chrono::seconds(kShortestCase);
  const double perSecond = kAsksPerPoll * (1s / kPollEvery) * clients;
  const auto needed = static_cast<int>(std::ceil(kSamplesPerCase / perSecond));
  return std::chrono::seconds(std::max(kShortestCase, needed));
}

// The radio's line as a real serial port has it: every character takes 11 bits at 4800 baud to
// leave, and the kernel's output queue holds what has not left yet. A pseudo-terminal passes
// everything on at once, which hides how long the program's writes wait on a real port.
class LineTimedPort : public PosixSerialPort {
 public:
  static constexpr auto kCharacterTime = std::chrono::microseconds(2292);
  using PosixSerialPort::PosixSerialPort;

  // A plain write puts its text too.
  bool put(std::string_view text) override {
    enqueue(text.size());
    return PosixSerialPort::put(text);
  }

 protected:
  std::optional<int> unsentCharacters() const override {
    const auto left = lineFreeAt_ - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::ceil(std::chrono::duration<double>(left) / kCharacterTime));
  }

 private:
  void enqueue(std::size_t characters) {
    lineFreeAt_ = std::max(lineFreeAt_, Clock::now()) +
                  kCharacterTime * static_cast<std::int64_t>(characters);
  }
  Clock::time_point lineFreeAt_{};
};

// The program's clients as the program sees them, noting when each answer is handed to its
// socket: the part of a round trip spent in the program.
class TimedClientLinks : public ClientLinks {
 public:
  explicit TimedClientLinks(TcpClientLinks& links) : links_(links) {}

  std::vector<ClientInput> take() override {
    std::vector<ClientInput> inputs = links_.take();
    std::lock_guard lock(mutex_);
    for (const ClientInput& input : inputs) {
      if (input.kind == ClientInput::Kind::Connected) lastConnected_ = input.client;
    }
    return inputs;
  }
  void send(ClientId client, std::string_view text) override {
    {
      std::lock_guard lock(mutex_);
      handedOver_[client].push_back(Clock::now());
    }
    links_.send(client, text);
  }
  void close(ClientId client) override { links_.close(client); }

  std::optional<ClientId> lastConnected() const {
    std::lock_guard lock(mutex_);
    return lastConnected_;
  }
  std::vector<Clock::time_point> handedOver(ClientId client) const {
    std::lock_guard lock(mutex_);
    const auto it = handedOver_.find(client);
    return it == handedOver_.end() ? std::vector<Clock::time_point>{} : it->second;
  }

 private:
  TcpClientLinks& links_;
  mutable std::mutex mutex_;
  std::optional<ClientId> lastConnected_;
  std::map<ClientId, std::vector<Clock::time_point>> handedOver_;
};

// The program with no terminal: keys from a pipe, the real serial port, sockets and waits.
class HeadlessPlatform : public Platform,
                         private Console,
                         private KeyInput,
                         private Clocks,
                         private Shell {
 public:
  HeadlessPlatform(const std::string& device, std::uint16_t port, bool lineTimed)
      : serial_(makePort(device, lineTimed)),
        timedClients_(clients_),
        keyboard_(keysIn(), KeyDecoder::Encoding::Latin1),
        waiter_(keyboard_, *serial_, signals_, {}, &clients_) {
    clients_.listen(kRigctlPort, ShareEndpoint{"127.0.0.1", port});
  }
  ~HeadlessPlatform() override {
    ::close(keyPipe_[0]);
    ::close(keyPipe_[1]);
  }
  void type(char key) { [[maybe_unused]] auto n = ::write(keyPipe_[1], &key, 1); }
  const TimedClientLinks& timedClients() const { return timedClients_; }
  const Screen& shown() const { return shown_; }

  Console& console() override { return *this; }
  KeyInput& keys() override { return *this; }
  SerialPort& serial() override { return *serial_; }
  ClientLinks* clients() override { return &timedClients_; }
  Waiter& waiter() override { return waiter_; }
  Clocks& clocks() override { return *this; }
  Shell& shell() override { return *this; }

 private:
  void present(const Screen& screen) override { shown_ = screen; }
  void beep() override {}
  std::optional<KeyCode> readKey() override {
    keyboard_.readAvailable(Clock::now());
    return keyboard_.takeKey();
  }
  Clock::time_point now() override { return Clock::now(); }
  LocalDateTime localDateTime() override { return {}; }
  void run() override {}

  static std::unique_ptr<PosixSerialPort> makePort(const std::string& device, bool lineTimed) {
    const SerialSettings settings{device, device, Handshake::None};
    if (lineTimed) return std::make_unique<LineTimedPort>(settings);
    return std::make_unique<PosixSerialPort>(settings);
  }
  int keysIn() {
    if (::pipe(keyPipe_) != 0) std::abort();
    return keyPipe_[0];
  }
  int keyPipe_[2] = {-1, -1};
  Screen shown_;
  std::unique_ptr<PosixSerialPort> serial_;
  TcpClientLinks clients_;
  TimedClientLinks timedClients_;
  SignalEvents signals_;
  Keyboard keyboard_;
  EventWaiter waiter_;
};

void makeRaw(int fd) {
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
}

// A pseudo-terminal for the program (or rigctld) relayed to the simulated radio, counting the
// bytes each way.
class CountingRelay {
 public:
  explicit CountingRelay(const std::string& radioDevice) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    slavePath_ = ::ptsname(master_);
    // Held open so that the master never sees a hang-up between users.
    keeper_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    makeRaw(keeper_);
    radio_ = ::open(radioDevice.c_str(), O_RDWR | O_NOCTTY);
    makeRaw(radio_);
    thread_ = std::thread([this] { run(); });
  }
  ~CountingRelay() {
    stop_ = true;
    thread_.join();
    ::close(radio_);
    ::close(keeper_);
    ::close(master_);
  }
  const std::string& path() const { return slavePath_; }
  long long bytes() const { return toRadio_ + fromRadio_; }

 private:
  void run() {
    char buffer[4096];
    while (!stop_) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {radio_, POLLIN, 0}};
      if (::poll(fds, 2, 50) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          toRadio_ += n;
          [[maybe_unused]] auto w = ::write(radio_, buffer, static_cast<std::size_t>(n));
        }
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t n = ::read(radio_, buffer, sizeof buffer);
        if (n > 0) {
          fromRadio_ += n;
          [[maybe_unused]] auto w = ::write(master_, buffer, static_cast<std::size_t>(n));
        }
      }
    }
  }
  int master_ = -1, keeper_ = -1, radio_ = -1;
  std::string slavePath_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> toRadio_{0}, fromRadio_{0};
};

// The simulated radio on its own thread.
class RadioThread {
 public:
  RadioThread() : server_(sim::SimServerOptions{1, sim::kDefaultAnswerDelay, true, {}}) {
    if (::pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { server_.run(stop_[0]); });
  }
  ~RadioThread() {
    ::close(stop_[1]);
    thread_.join();
    ::close(stop_[0]);
  }
  const std::string& device() const { return server_.devicePath(); }

 private:
  sim::SimServer server_;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

int connectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

int listenOn(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 32);
  socklen_t length = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  port = ntohs(a.sin_port);
  return fd;
}

std::uint16_t freePort() {
  std::uint16_t port = 0;
  ::close(listenOn(port));
  return port;
}

// The floor: one thread and one poll(), each line answered at once with a fixed text, as a
// server that had nothing else to do would answer. What the clients measure against it is what
// the kernel and the clients cost.
class FloorServer {
 public:
  FloorServer() {
    listen_ = listenOn(port_);
    if (::pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { run(); });
  }
  ~FloorServer() {
    ::close(stop_[1]);
    thread_.join();
    ::close(stop_[0]);
    ::close(listen_);
  }
  std::uint16_t port() const { return port_; }

 private:
  static const char* answerTo(char command) {
    switch (command) {
      case 'f':
        return "14195000\n";
      case 'm':
        return "USB\n2400\n";
      case 't':
        return "0\n";
      default:
        return "VFOA\n";
    }
  }
  void run() {
    struct Client {
      int fd;
      std::string lines;
    };
    std::vector<Client> clients;
    for (;;) {
      std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
      for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
      ::poll(fds.data(), fds.size(), -1);
      if (fds[0].revents != 0) break;
      std::vector<Client> still;
      for (std::size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        if (fds[i + 2].revents != 0) {
          char buffer[4096];
          const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
          if (n <= 0) {
            ::close(c.fd);
            continue;
          }
          c.lines.append(buffer, static_cast<std::size_t>(n));
          bool quit = false;
          for (auto nl = c.lines.find('\n'); nl != std::string::npos; nl = c.lines.find('\n')) {
            const char command = nl > 0 ? c.lines[0] : ' ';
            c.lines.erase(0, nl + 1);
            if (command == 'q') quit = true;
            if (quit) break;
            const char* answer = answerTo(command);
            ::send(c.fd, answer, std::char_traits<char>::length(answer), MSG_NOSIGNAL);
          }
          if (quit) {
            ::close(c.fd);
            continue;
          }
        }
        still.push_back(std::move(c));
      }
      clients = std::move(still);
      if (fds[1].revents != 0) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          const int on = 1;
          ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          clients.push_back({fd, {}});
        }
      }
    }
    for (const Client& c : clients) ::close(c.fd);
  }
  int listen_ = -1;
  std::uint16_t port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// Reads until the given number of lines has come; false on a failure answer, a time-out or a
// closed connection.
bool readLines(int fd, std::string& pending, int lines) {
  bool failed = false;
  for (int got = 0; got < lines;) {
    const auto nl = pending.find('\n');
    if (nl != std::string::npos) {
      if (pending.rfind("RPRT", 0) == 0) failed = true;
      pending.erase(0, nl + 1);
      ++got;
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    char buffer[1024];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
  return !failed;
}

// One round trip: from just before the request is sent to its last answer line read.
struct Sample {
  Clock::time_point sent, answered;
};

struct ClientResult {
  std::vector<Sample> samples;
  int failures = 0;
};

// One client: f, m, t, v, five times a second.
ClientResult pollingClient(int fd, Clock::time_point until) {
  struct Ask {
    const char* text;
    int lines;
  };
  constexpr Ask kAsks[kAsksPerPoll] = {{"f\n", 1}, {"m\n", 2}, {"t\n", 1}, {"v\n", 1}};
  ClientResult result;
  std::string pending;
  auto next = Clock::now();
  while (Clock::now() < until) {
    for (const Ask& ask : kAsks) {
      const auto sent = Clock::now();
      if (::send(fd, ask.text, 2, MSG_NOSIGNAL) != 2) {
        ++result.failures;
        break;
      }
      if (!readLines(fd, pending, ask.lines)) {
        ++result.failures;
        pending.clear();
        continue;
      }
      result.samples.push_back({sent, Clock::now()});
    }
    next += kPollEvery;
    std::this_thread::sleep_until(std::max(next, Clock::now()));
  }
  return result;
}

struct Figures {
  std::size_t samples = 0;
  double p50 = 0, p99 = 0;
  std::size_t overOneMs = 0;  // round trips longer than the target
  std::optional<double> inProgramP99;
  double requestsPerSecond = 0;
  int failures = 0;
  double serialBytesPerSecond = 0;
};

// The nearest-rank percentile.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// What is measured: the clients against a port; for the program, its view of the clients (to
// learn when each answer was handed to its socket) and the operator's key each second.
struct Load {
  int clients = 0;
  std::uint16_t port = 0;
  const CountingRelay* relay = nullptr;
  const TimedClientLinks* programLinks = nullptr;
  std::function<void()> keyPress;
};

Figures measure(const Load& load) {
  // The clients connect one by one; the program's ones ask once first, so that each is known
  // by the number the program gave it.
  std::vector<int> fds;
  std::vector<std::optional<ClientId>> ids;
  for (int i = 0; i < load.clients; ++i) {
    const int fd = connectTo(load.port);
    std::optional<ClientId> id;
    if (fd >= 0 && load.programLinks != nullptr) {
      std::string pending;
      if (::send(fd, "f\n", 2, MSG_NOSIGNAL) == 2 && readLines(fd, pending, 1)) {
        id = load.programLinks->lastConnected();
      }
    }
    fds.push_back(fd);
    ids.push_back(id);
  }
  const long long before = load.relay != nullptr ? load.relay->bytes() : 0;
  const auto start = Clock::now();
  const auto until = start + caseLength(load.clients);
  std::vector<std::thread> threads;
  std::vector<ClientResult> results(fds.size());
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i] < 0) {
      results[i].failures = 1;
      continue;
    }
    threads.emplace_back([&, i] { results[i] = pollingClient(fds[i], until); });
  }
  // The operator keeps no time with the clients: a key at a random moment of every second.
  std::mt19937 dice(12345);
  std::uniform_int_distribution<int> moment(0, 999);
  for (auto second = start; second < until; second += 1s) {
    std::this_thread::sleep_until(second + std::chrono::milliseconds(moment(dice)));
    if (load.keyPress) load.keyPress();
  }
  std::this_thread::sleep_until(until);
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The radio's answers to the last key and requests come after the window: they are counted
  // with it, over the window's length.
  std::this_thread::sleep_for(kAnswersAfterTheWindow);
  const long long serialBytes = load.relay != nullptr ? load.relay->bytes() - before : 0;

  Figures f;
  std::vector<double> roundTrips, inProgram;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::vector<Clock::time_point> handed = load.programLinks != nullptr && ids[i]
                                                      ? load.programLinks->handedOver(*ids[i])
                                                      : std::vector<Clock::time_point>{};
    for (const Sample& s : results[i].samples) {
      roundTrips.push_back(milliseconds(s.answered - s.sent));
      const auto it = std::lower_bound(handed.begin(), handed.end(), s.sent);
      if (it != handed.end() && *it <= s.answered) inProgram.push_back(milliseconds(*it - s.sent));
    }
    f.failures += results[i].failures;
  }
  for (int fd : fds) {
    if (fd < 0) continue;
    ::send(fd, "q\n", 2, MSG_NOSIGNAL);
    ::close(fd);
  }
  f.samples = roundTrips.size();
  f.p50 = percentile(roundTrips, 0.50);
  f.p99 = percentile(roundTrips, 0.99);
  f.overOneMs = static_cast<std::size_t>(
      std::count_if(roundTrips.begin(), roundTrips.end(), [](double ms) { return ms > 1.0; }));
  if (load.programLinks != nullptr) f.inProgramP99 = percentile(inProgram, 0.99);
  f.requestsPerSecond = static_cast<double>(roundTrips.size()) / seconds;
  if (load.relay != nullptr) {
    f.serialBytesPerSecond = static_cast<double>(serialBytes) / seconds;
  }
  return f;
}

void waitUntilListening(std::uint16_t port) {
  for (int i = 0; i < 100; ++i) {
    const int fd = connectTo(port);
    if (fd >= 0) {
      ::send(fd, "q\n", 2, MSG_NOSIGNAL);
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(100ms);
  }
}

void printHeading() {
  std::printf("%-9s %7s %8s %9s %9s %7s %11s %8s %7s %11s %10s %7s\n", "server", "clients",
              "samples", "p50 ms", "p99 ms", ">1 ms", "in-prog p99", "req/s", "failed",
              "serial B/s", "panel B/s", "extra");
}

void printRow(const char* server, int clients, const Figures& f, std::optional<double> panelOwn) {
  char inProgram[16] = "-";
  if (f.inProgramP99) std::snprintf(inProgram, sizeof inProgram, "%.3f", *f.inProgramP99);
  char serial[16] = "-", own[16] = "-", extra[16] = "-";
  if (panelOwn) {
    std::snprintf(serial, sizeof serial, "%.1f", f.serialBytesPerSecond);
    std::snprintf(own, sizeof own, "%.1f", *panelOwn);
    if (*panelOwn > 0) {
      std::snprintf(extra, sizeof extra, "%+.1f%%",
                    100.0 * (f.serialBytesPerSecond - *panelOwn) / *panelOwn);
    }
  }
  std::printf("%-9s %7d %8zu %9.3f %9.3f %7zu %11s %8.1f %7d %11s %10s %7s\n", server, clients,
              f.samples, f.p50, f.p99, f.overOneMs, inProgram, f.requestsPerSecond, f.failures,
              serial, own, extra);
  std::fflush(stdout);
}

// The program running headless on its own simulated radio, through a counting relay.
class ProgramServer {
 public:
  explicit ProgramServer(bool lineTimed)
      : relay_(radio_.device()), port_(freePort()), platform_(relay_.path(), port_, lineTimed) {
    program_ = std::thread([this] {
      try {
        runProgram(platform_);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "the program ended: %s\n", error.what());
      } catch (...) {
        std::fprintf(stderr, "the program ended\n");
      }
    });
    std::this_thread::sleep_for(500ms);  // the port question throws away keys typed ahead
    platform_.type('1');
    std::this_thread::sleep_for(3s);  // the start batch and its answers
  }
  ~ProgramServer() {
    if (std::getenv("SHARE_BENCH_SHOW") != nullptr) {
      for (int r = 1; r <= 25; ++r) {
        std::printf("%s\n", platform_.shown().rowText(r, 1, 80).c_str());
      }
    }
    platform_.type('q');
    program_.join();
  }
  std::uint16_t port() const { return port_; }
  const CountingRelay& relay() const { return relay_; }
  HeadlessPlatform& platform() { return platform_; }

 private:
  RadioThread radio_;
  CountingRelay relay_;
  std::uint16_t port_;
  HeadlessPlatform platform_;
  std::thread program_;
};

// Hamlib's rigctld for the TS-450S (model 2003) on a simulated radio of its own, through a
// counting relay: the one on the PATH, or SHARE_BENCH_RIGCTLD.
class RigctldServer {
 public:
  RigctldServer() : relay_(radio_.device()), port_(freePort()) {
    const char* rigctld = std::getenv("SHARE_BENCH_RIGCTLD");
    const std::string command = std::string("exec ") + (rigctld != nullptr ? rigctld : "rigctld") +
                                " -m 2003 -r " + relay_.path() + " -s 4800 -t " +
                                std::to_string(port_) + " >/dev/null 2>&1";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    waitUntilListening(port_);
    std::this_thread::sleep_for(1s);
  }
  ~RigctldServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  std::uint16_t port() const { return port_; }
  const CountingRelay& relay() const { return relay_; }

 private:
  RadioThread radio_;
  CountingRelay relay_;
  std::uint16_t port_;
  pid_t pid_ = -1;
};

// The program, its operator pressing the key each second; each client count measured, and after
// each the floor under the same clients when one is given.
void programCases(const std::vector<int>& counts, bool lineTimed, char key,
                  const FloorServer* floor) {
  ProgramServer server(lineTimed);
  const auto pressKey = [&] { server.platform().type(key); };
  const std::uint16_t port = server.port();
  const double own = measure({0, port, &server.relay(), nullptr, pressKey}).serialBytesPerSecond;
  for (int clients : counts) {
    printRow("quorvan", clients,
             measure({clients, port, &server.relay(), &server.platform().timedClients(), pressKey}),
             own);
    if (floor != nullptr) {
      printRow("floor", clients, measure({clients, floor->port(), nullptr, nullptr, {}}), {});
    }
  }
}

void rigctldCases(const std::vector<int>& counts) {
  RigctldServer server;
  const double own = measure({0, server.port(), &server.relay(), nullptr, {}}).serialBytesPerSecond;
  for (int clients : counts) {
    printRow("rigctld", clients, measure({clients, server.port(), &server.relay(), nullptr, {}}),
             own);
  }
}

// --- reads that need the radio, and a newer client's mode set and PTT -------------------------

const int kRadioSamples = fromEnvironment("SHARE_BENCH_RADIO_SAMPLES", 100);

// The round trips of named requests, in milliseconds.
struct Timings {
  std::map<std::string, std::vector<double>> ms;
  int failures = 0;
};

// Reads one answer: `lines` lines, or up to "done" when 0; false on a failure ("RPRT -n"), a
// time-out or a closed connection.
bool readAnswer(int fd, std::string& pending, int lines) {
  bool failed = false;
  for (int got = 0; lines == 0 || got < lines;) {
    const auto nl = pending.find('\n');
    if (nl != std::string::npos) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      ++got;
      if (line.rfind("RPRT -", 0) == 0) failed = true;
      if (lines == 0 && line == "done") break;
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
  return !failed;
}

// One request of a scripted client: the line, the lines of its answer (0: up to "done"), and
// what its round trip counts as (none: not counted).
struct Ask {
  const char* text;
  int lines;
  const char* timedAs;
};

// Sends the requests one after another, each once the answer before it is read; every named
// round trip is added to the timings.
void play(int fd, const std::vector<Ask>& asks, Timings& timings) {
  std::string pending;
  for (const Ask& ask : asks) {
    const auto sent = Clock::now();
    const std::size_t length = std::char_traits<char>::length(ask.text);
    if (::send(fd, ask.text, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length) ||
        !readAnswer(fd, pending, ask.lines)) {
      ++timings.failures;
      return;
    }
    if (ask.timedAs != nullptr)
      timings.ms[ask.timedAs].push_back(milliseconds(Clock::now() - sent));
  }
}

// One client reads what needs the radio: the S-meter, which the view keeps for a moment only,
// and VFO B's frequency after a set (the frequency lock switched off, which changes nothing)
// and a read of the VFO in use, so that VFO B alone must be asked.
Timings radioReads(std::uint16_t port) {
  Timings timings;
  const int fd = connectTo(port);
  if (fd < 0) return {{}, 1};
  const std::vector<Ask> cycle = {{"U LOCK 0\n", 1, nullptr},
                                  {"f\n", 1, nullptr},
                                  {"i\n", 1, "i"},
                                  {"l STRENGTH\n", 1, "l STRENGTH"}};
  for (int i = 0; i < kRadioSamples; ++i) play(fd, cycle, timings);
  ::send(fd, "q\n", 2, MSG_NOSIGNAL);
  ::close(fd);
  return timings;
}

// The radio's own answer time to a query ("SM;", "FB;"): written straight to the simulated
// radio through the same relay, timed to the ";" of its answer.
std::vector<double> radioAnswerTimes(const char* query) {
  RadioThread radio;
  CountingRelay relay(radio.device());
  const int fd = ::open(relay.path().c_str(), O_RDWR | O_NOCTTY);
  makeRaw(fd);
  std::vector<double> times;
  for (int i = 0; i < kRadioSamples; ++i) {
    const auto sent = Clock::now();
    if (::write(fd, query, 3) != 3) break;
    std::string answer;
    while (answer.find(';') == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      char buffer[64];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    times.push_back(milliseconds(Clock::now() - sent));
    std::this_thread::sleep_for(20ms);
  }
  ::close(fd);
  return times;
}

// A client of Hamlib 4.6 and later, as recorded live (tests/rigctl/recorded/4.6.5): it opens,
// sets the mode (the lock first), keys and releases the transmitter, and quits; a connection of
// its own for every session.
Timings newerClientSessions(std::uint16_t port) {
  const std::vector<Ask> session = {{"\\get_powerstat\n", 1, nullptr},
                                    {"\\chk_vfo\n", 1, nullptr},
                                    {"\\dump_state\n", 0, nullptr},
                                    {"v\n", 1, "v"},
                                    {"f\n", 1, "f"},
                                    {"\\get_powerstat\n", 1, nullptr},
                                    {"\\get_lock_mode\n", 2, "\\get_lock_mode"},
                                    {"M USB 2400\n", 1, "M USB 2400"},
                                    {"T 1\n", 1, "T 1"},
                                    {"T 0\n", 1, "T 0"},
                                    {"q\n", 1, nullptr}};
  Timings timings;
  for (int i = 0; i < kRadioSamples; ++i) {
    const int fd = connectTo(port);
    if (fd < 0) {
      ++timings.failures;
      continue;
    }
    const auto opened = Clock::now();
    const int before = timings.failures;
    play(fd, session, timings);
    if (timings.failures == before)
      timings.ms["session"].push_back(milliseconds(Clock::now() - opened));
    ::close(fd);
  }
  return timings;
}

void printTimingsHeading() {
  std::printf("%-9s %-16s %8s %9s %9s %7s\n", "server", "request", "samples", "p50 ms", "p99 ms",
              "failed");
}

void printTimings(const char* server, const Timings& timings,
                  const std::vector<std::string>& order) {
  for (const std::string& what : order) {
    const auto it = timings.ms.find(what);
    const std::vector<double> none;
    const std::vector<double>& ms = it == timings.ms.end() ? none : it->second;
    std::printf("%-9s %-16s %8zu %9.1f %9.1f %7d\n", server, what.c_str(), ms.size(),
                percentile(ms, 0.50), percentile(ms, 0.99), timings.failures);
  }
  std::fflush(stdout);
}

void radioCases() {
  // Each read, and the query the program asks the radio for it.
  const std::vector<std::pair<std::string, const char*>> reads = {{"i", "FB;"},
                                                                  {"l STRENGTH", "SM;"}};
  const std::vector<std::string> session = {"v",   "f",   "\\get_lock_mode", "M USB 2400",
                                            "T 1", "T 0", "session"};
  std::map<std::string, std::vector<double>> radio;
  for (const auto& [read, query] : reads) radio[query] = radioAnswerTimes(query);
  std::printf("\nReads that need the radio, one client (U LOCK 0, f, then the reads, %d times):\n",
              kRadioSamples);
  printTimingsHeading();
  for (const auto& [query, ms] : radio) {
    std::printf("%-9s %-16s %8zu %9.1f %9.1f %7s\n", "radio", query.c_str(), ms.size(),
                percentile(ms, 0.50), percentile(ms, 0.99), "-");
  }
  std::vector<std::string> readNames;
  for (const auto& [read, query] : reads) readNames.push_back(read);
  Timings quorvanReads, quorvanSession;
  {
    ProgramServer server(false);
    quorvanReads = radioReads(server.port());
    // An S-meter reading holds the panel's bar, and a set arriving meanwhile waits for it: the
    // sessions begin when the last one is over.
    std::this_thread::sleep_for(1s);
    quorvanSession = newerClientSessions(server.port());
  }
  printTimings("quorvan", quorvanReads, readNames);
  const bool withRigctld = std::getenv("SHARE_BENCH_ONLY_QUORVAN") == nullptr;
  Timings rigctldReads, rigctldSession;
  if (withRigctld) {
    RigctldServer server;
    rigctldReads = radioReads(server.port());
    std::this_thread::sleep_for(1s);
    rigctldSession = newerClientSessions(server.port());
    printTimings("rigctld", rigctldReads, readNames);
  }
  for (const auto& [read, query] : reads) {
    const double target = percentile(radio[query], 0.99) + 10.0;
    const double p99 = percentile(quorvanReads.ms[read], 0.99);
    std::printf("target for %s: p99 under the radio's p99 for %s + 10 ms = %.1f ms: %.1f ms, %s\n",
                read.c_str(), query, target, p99, p99 < target ? "met" : "MISSED");
  }
  std::printf(
      "\nA Hamlib 4.6+ client's session (open, \\get_lock_mode and M USB 2400, T 1, T 0, "
      "quit), %d times:\n",
      kRadioSamples);
  printTimingsHeading();
  printTimings("quorvan", quorvanSession, session);
  if (withRigctld) printTimings("rigctld", rigctldSession, session);
}

}  // namespace

int main() {
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<int> counts = {1, 8, 16};
  if (const int only = fromEnvironment("SHARE_BENCH_CLIENTS", 0); only > 0) counts = {only};
  std::printf(
      "Shared radio port: clients polling f, m, t, v at 5 Hz each; every case runs until it has\n"
      "%d round trips (and at least %d s); p50 and p99 are nearest-rank percentiles of them.\n"
      "Simulated TS-450S answering after 300 ms at 4800 baud.\n\n",
      kSamplesPerCase, kShortestCase);

  const char* part = std::getenv("SHARE_BENCH_PART");
  if (part != nullptr && std::string_view(part) == "radio") {
    radioCases();
    return 0;
  }
  std::printf("The operator presses a key that only polls, once a second:\n");
  printHeading();
  {
    FloorServer floor;
    programCases(counts, false, 'k', &floor);
  }
  if (std::getenv("SHARE_BENCH_ONLY_QUORVAN") == nullptr) rigctldCases(counts);

  std::printf("\nThe operator reads the S-meter (M) once a second:\n");
  printHeading();
  programCases(counts, false, 'm', nullptr);

  std::printf(
      "\nThe operator presses a key that only polls, once a second, and the line takes 2.3 ms\n"
      "to send each character, as a real port at 4800 baud does:\n");
  printHeading();
  programCases(counts, true, 'k', nullptr);

  radioCases();

  std::printf(
      "\n>1 ms: the round trips longer than 1 ms. in-prog p99: from a request's sending to its\n"
      "answer being handed to the program's socket; the rest of the round trip is the kernel\n"
      "delivering it and the client waking. floor: the same clients against a server that\n"
      "answers each line at once with a fixed text. serial B/s: both directions on the radio's\n"
      "line while the clients ran; panel B/s: the same without clients (quorvan: the panel's own\n"
      "poll after the key each second).\n");
  return 0;
}
