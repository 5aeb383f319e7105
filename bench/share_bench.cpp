// The shared radio port under load: 1, 8 and 16 clients each polling f, m, t and v five times a
// second, against the program (the panel running headless on the simulated radio, its operator
// pressing a key each second) and against Hamlib's rigctld for the TS-450S (model 2003) on the
// same simulated radio. Prints, side by side, the clients' round trips (p50, p99) and the bytes
// per second on the serial line next to the panel's own traffic without clients. The serial
// line runs through a relay that counts its bytes; the simulated radio answers after 300 ms and
// paces its answers at 4800 baud, as the real one does. Run:
// build/<preset>/bench/quorvan_share_bench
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
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flow/program.hpp"
#include "platform/event_waiter.hpp"
#include "platform/keyboard.hpp"
#include "platform/serial_port.hpp"
#include "platform/signals.hpp"
#include "platform/tcp_client_links.hpp"
#include "sim/sim_server.hpp"

namespace {

using namespace quorvan;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const auto kWindow = std::chrono::seconds(std::getenv("SHARE_BENCH_SECONDS") != nullptr
                                              ? std::atoi(std::getenv("SHARE_BENCH_SECONDS"))
                                              : 8);  // how long each case is measured
constexpr auto kPollEvery = 200ms;

// The program with no terminal: keys from a pipe, the real serial port, sockets and waits.
class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(const std::string& device, std::uint16_t port)
      : serial_(SerialSettings{device, device, Handshake::None}),
        clients_(ShareEndpoint{"127.0.0.1", port}),
        keyboard_(keysIn(), KeyDecoder::Encoding::Latin1),
        waiter_(keyboard_, serial_, signals_, {}, &clients_) {}
  ~HeadlessPlatform() override {
    ::close(keyPipe_[0]);
    ::close(keyPipe_[1]);
  }
  void type(char key) { [[maybe_unused]] auto n = ::write(keyPipe_[1], &key, 1); }

  void present(const Screen& screen) override { shown_ = screen; }
  const Screen& shown() const { return shown_; }
  void beep() override {}
  std::optional<KeyCode> readKey() override {
    keyboard_.readAvailable(Clock::now());
    return keyboard_.takeKey();
  }
  SerialPort& serial() override { return serial_; }
  ClientLinks* clients() override { return &clients_; }
  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) override {
    waiter_.wait(what, timeout);
  }
  Clock::time_point now() override { return Clock::now(); }
  LocalDateTime localDateTime() override { return {}; }
  void runShell() override {}

 private:
  int keysIn() {
    if (::pipe(keyPipe_) != 0) std::abort();
    return keyPipe_[0];
  }
  int keyPipe_[2] = {-1, -1};
  Screen shown_;
  PosixSerialPort serial_;
  TcpClientLinks clients_;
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
  long long toRadio() const { return toRadio_; }
  long long fromRadio() const { return fromRadio_; }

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

std::uint16_t freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

// One client: f, m, t, v, five times a second; the round trip of every request.
struct ClientResult {
  std::vector<double> roundTripsMs;
  int failures = 0;
};

ClientResult pollingClient(std::uint16_t port, Clock::time_point until) {
  ClientResult result;
  const int fd = connectTo(port);
  if (fd < 0) {
    result.failures = 1;
    return result;
  }
  struct Ask {
    const char* text;
    int lines;
  };
  constexpr Ask kAsks[] = {{"f\n", 1}, {"m\n", 2}, {"t\n", 1}, {"v\n", 1}};
  std::string pending;
  auto next = Clock::now();
  while (Clock::now() < until) {
    for (const Ask& ask : kAsks) {
      const auto start = Clock::now();
      if (::send(fd, ask.text, 2, MSG_NOSIGNAL) != 2) {
        ++result.failures;
        break;
      }
      int lines = 0;
      bool failed = false;
      while (lines < ask.lines) {
        const auto nl = pending.find('\n');
        if (nl != std::string::npos) {
          if (pending.rfind("RPRT", 0) == 0) failed = true;
          pending.erase(0, nl + 1);
          ++lines;
          continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) {
          failed = true;
          break;
        }
        char buffer[1024];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          failed = true;
          break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        if (failed) break;
      }
      if (failed) {
        ++result.failures;
        pending.clear();
        continue;
      }
      result.roundTripsMs.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    next += kPollEvery;
    std::this_thread::sleep_until(std::max(next, Clock::now()));
  }
  ::send(fd, "q\n", 2, MSG_NOSIGNAL);
  ::close(fd);
  return result;
}

struct Figures {
  double p50 = 0, p99 = 0;
  double requestsPerSecond = 0;
  int failures = 0;
  double serialBytesPerSecond = 0;
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

// Runs the clients for the window while the operator presses a key each second (when keyPress
// is given); the serial bytes counted meanwhile.
Figures measure(int clients, std::uint16_t port, const CountingRelay& relay,
                const std::function<void()>& keyPress) {
  const long long before = relay.toRadio() + relay.fromRadio();
  const auto start = Clock::now();
  const auto until = start + kWindow;
  std::vector<std::thread> threads;
  std::vector<ClientResult> results(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back(
        [&, i] { results[static_cast<std::size_t>(i)] = pollingClient(port, until); });
  }
  while (Clock::now() < until) {
    if (keyPress) keyPress();
    std::this_thread::sleep_for(1s);
  }
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Figures f;
  std::vector<double> all;
  for (const ClientResult& r : results) {
    all.insert(all.end(), r.roundTripsMs.begin(), r.roundTripsMs.end());
    f.failures += r.failures;
  }
  f.p50 = percentile(all, 0.50);
  f.p99 = percentile(all, 0.99);
  f.requestsPerSecond = static_cast<double>(all.size()) / seconds;
  f.serialBytesPerSecond =
      static_cast<double>(relay.toRadio() + relay.fromRadio() - before) / seconds;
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

void printRow(const char* server, int clients, const Figures& f, double panelOwn) {
  char extra[32] = "-";
  if (panelOwn > 0) {
    std::snprintf(extra, sizeof extra, "%+.1f%%",
                  100.0 * (f.serialBytesPerSecond - panelOwn) / panelOwn);
  }
  std::printf("%-9s %7d %10.3f %10.3f %9.1f %8d %12.1f %12.1f %9s\n", server, clients, f.p50, f.p99,
              f.requestsPerSecond, f.failures, f.serialBytesPerSecond, panelOwn, extra);
}

}  // namespace

int main() {
  ::signal(SIGPIPE, SIG_IGN);
  const std::vector<int> clientCounts = {1, 8, 16};
  std::printf("Shared radio port: clients polling f, m, t, v at 5 Hz each, %lld s per case;\n",
              static_cast<long long>(kWindow.count()));
  const bool onlyProgram = std::getenv("SHARE_BENCH_ONLY_QUORVAN") != nullptr;
  std::printf("simulated TS-450S answering after 300 ms at 4800 baud.\n\n");
  std::printf("%-9s %7s %10s %10s %9s %8s %12s %12s %9s\n", "server", "clients", "p50 ms", "p99 ms",
              "req/s", "failed", "serial B/s", "panel B/s", "extra");

  {
    RadioThread radio;
    CountingRelay relay(radio.device());
    const std::uint16_t port = freePort();
    HeadlessPlatform platform(relay.path(), port);
    std::thread program([&] {
      try {
        runProgram(platform);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "the program ended: %s\n", error.what());
      } catch (...) {
        std::fprintf(stderr, "the program ended\n");
      }
    });
    std::this_thread::sleep_for(500ms);  // the port question throws away keys typed ahead
    platform.type('1');
    std::this_thread::sleep_for(3s);                    // the start batch and its answers
    const auto pressKey = [&] { platform.type('k'); };  // a key that only polls
    const Figures own = measure(0, port, relay, pressKey);
    for (int clients : clientCounts) {
      printRow("quorvan", clients, measure(clients, port, relay, pressKey),
               own.serialBytesPerSecond);
    }
    if (std::getenv("SHARE_BENCH_SHOW") != nullptr) {
      for (int r = 1; r <= 25; ++r) std::printf("%s\n", platform.shown().rowText(r, 1, 80).c_str());
    }
    platform.type('q');
    program.join();
  }

  if (!onlyProgram) {
    RadioThread radio;
    CountingRelay relay(radio.device());
    const std::uint16_t port = freePort();
    const std::string command = "exec rigctld -m 2003 -r " + relay.path() + " -s 4800 -t " +
                                std::to_string(port) + " >/dev/null 2>&1";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    waitUntilListening(port);
    std::this_thread::sleep_for(1s);
    const Figures own = measure(0, port, relay, {});
    for (int clients : clientCounts) {
      printRow("rigctld", clients, measure(clients, port, relay, {}), own.serialBytesPerSecond);
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  std::printf(
      "\nserial B/s: both directions on the radio's line while the clients ran; panel B/s:\n"
      "the same without clients (quorvan: the panel's own poll after a key each second).\n");
  return 0;
}
