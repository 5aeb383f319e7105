// A radio across the network: Debian's ser2net serves the simulated radio's serial device as
// raw TCP, and the real program reaches it with --com1 tcp:HOST:PORT, and its link probe with
// --probe tcp:HOST:PORT. A refused connection and one the server drops show on the port error
// screen with the reason.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "command_output.hpp"
#include "free_port.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

// Tells whether a server listens by making a real connection and closing it at once, so the server
// sees a client come and go with each successful call.
bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The first of the two usual places that holds an executable ser2net, or an empty string. The
// tests assert that it isn't empty before they build a Ser2net, which would otherwise start a
// process with no program name.
std::string ser2netBinary() {
  for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return {};
}

// Serves both as the condition to wait for and as the assertion afterwards, so a wait that ran out
// of time fails with a dump of the screen.
bool showsPortError(const TermScreen& t) {
  return t.text(16, 23, 35) == " Press C to continue or Q to quit. ";
}

// ser2net 4 in front of a serial device, with a configuration written here.
class Ser2net {
 public:
  Ser2net(const std::string& device, int port) {
    folder_ =
        std::filesystem::temp_directory_path() / ("quorvan-ser2net-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const auto config = folder_ / "ser2net.yaml";
    // The stream is a temporary and closes at the end of this statement, so the configuration is
    // complete on disk before ser2net is started to read it.
    std::ofstream(config) << "%YAML 1.1\n---\n"
                          << "connection: &radio\n"
                          << "    accepter: tcp,127.0.0.1," << port << "\n"
                          << "    connector: serialdev," << device << ",4800n82,local\n";
    // With -n ser2net doesn't detach, so the process held here is the server itself and not a
    // parent that has already left. With -u it makes no lock files for the device.
    process_.emplace(std::vector<std::string>{ser2netBinary(), "-n", "-u", "-c", config.string(),
                                              "-P", (folder_ / "ser2net.pid").string()});
    // The port opens some time after the process starts, so it is tried every 20 ms for up to 5
    // seconds. Running out of time isn't reported here; the test then fails at its first look at
    // the radio.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!accepts(port) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(100ms);  // the probe's connection is closed on its side too
  }
  ~Ser2net() {
    // The server goes first, since its configuration and pid file lie in the folder removed next.
    stop();
    std::filesystem::remove_all(folder_);
  }
  // Resetting an empty optional does nothing, so a test may stop the server early and the
  // destructor can call this again.
  void stop() { process_.reset(); }

 private:
  std::filesystem::path folder_;
  std::optional<BackgroundProcess> process_;
};

TEST(EndToEndNetwork, TheRadioServedBySer2netIsReachedAndALostConnectionIsShown) {
  ASSERT_FALSE(ser2netBinary().empty()) << "ser2net is not installed (.ci/run installs it)";
  // Declared before the server, so it is destroyed after it and the serial device outlasts the
  // ser2net that has it open.
  BackgroundProcess sim({TS450_SIM_BINARY, "--delay", "0"});
  const std::string device = sim.readLine();
  ASSERT_FALSE(device.empty());
  const int port = freePort();
  Ser2net server(device, port);
  const std::string address = "tcp:127.0.0.1:" + std::to_string(port);

  TmuxTerminal term({QUORVAN_BINARY, "--com1", address});
  term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  TermScreen s =
      term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
  ASSERT_EQ(s.text(4, 37, 40), "► VFO A  -  14.195.00              USB  ") << s.dump();

  term.sendKey("Up");
  s = term.waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.01"; });
  EXPECT_EQ(s.text(4, 48, 10), " 14.195.01") << "a command went across and its answer came back";

  // Only the server is stopped. The simulated radio keeps running, so the error shown must come
  // from the lost TCP connection.
  server.stop();
  s = term.waitFor(showsPortError, 5s);
  ASSERT_TRUE(showsPortError(s)) << s.dump();
  EXPECT_EQ(s.text(12, 3, 74),
            " An I/O ERROR was detected: the link to the Comport you selected was lost.");
  // The reason can continue from row 19 onto row 20, so the two are searched as one text.
  const std::string reason = s.text(19) + s.text(20);
  EXPECT_NE(reason.find(address), std::string::npos) << s.dump();
  // The same stop can reach the program in two ways: an orderly close reads as end of stream,
  // while a close with unread data on the server's side makes TCP send a reset.
  const bool told = reason.find("the server closed the connection") != std::string::npos ||
                    reason.find("Connection reset by peer") != std::string::npos;
  EXPECT_TRUE(told) << s.dump();
  term.sendText("q");
}

TEST(EndToEndNetwork, ARefusedConnectionIsShownWithTheReason) {
  // Nothing is started on the free port, so the kernel itself refuses the connection.
  const std::string address = "tcp:127.0.0.1:" + std::to_string(freePort());
  TmuxTerminal term({QUORVAN_BINARY, "--com1", address});
  term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("1");
  const TermScreen s = term.waitFor(showsPortError, 5s);
  ASSERT_TRUE(showsPortError(s)) << s.dump();
  // Here the link never came up, so the text speaks of initializing the port, unlike the lost link
  // in the test above.
  EXPECT_EQ(s.text(12, 3, 76),
            " An I/O ERROR was detected in trying to initialize the Comport you selected.");
  EXPECT_NE((s.text(19) + s.text(20)).find(address + ": Connection refused"), std::string::npos)
      << s.dump();
  term.sendText("q");
}

TEST(EndToEndNetwork, TheProbeReachesTheRadioServedBySer2net) {
  ASSERT_FALSE(ser2netBinary().empty()) << "ser2net is not installed (.ci/run installs it)";
  BackgroundProcess sim({TS450_SIM_BINARY, "--delay", "0"});
  const std::string device = sim.readLine();
  ASSERT_FALSE(device.empty());
  const int port = freePort();
  Ser2net server(device, port);
  const std::string address = "tcp:127.0.0.1:" + std::to_string(port);

  // Starts at a value that can't pass for success; commandOutput overwrites it with the probe's
  // exit code.
  int status = -1;
  const std::string report =
      commandOutput(quoted(QUORVAN_BINARY) + " --probe " + address + " </dev/null", status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_TRUE(report.starts_with("QUORVAN link probe of " + address +
                                 " (a serial port on the network: its server sets the line)\n"))
      << report;
  EXPECT_NE(report.find("modem lines: none on this device"), std::string::npos) << report;
  EXPECT_NE(report.find("received \"ID010;\""), std::string::npos) << report;
  EXPECT_NE(report.find("\nVerdict: the radio answered.\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace quorvan::e2e
