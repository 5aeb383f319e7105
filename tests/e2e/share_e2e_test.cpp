// The shared radio port end to end: the real program with its built-in radio in a real
// terminal, and Hamlib's own NET rigctl client (rigctl -m 2), alone or through a rigctld proxy
// (rigctld -m 2), as the station's other programs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command_output.hpp"
#include "free_port.hpp"
#include "loopback_client.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

bool haveRigctl() {
  // The shell's `command -v` prints the path it finds, or nothing, so the name in the output means
  // that rigctl is installed.
  return commandOutput("command -v rigctl 2>/dev/null").find("rigctl") != std::string::npos;
}

// A raw client for what rigctl would never send.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(connectToLoopback(port)) {}
  ~RawClient() { ::close(fd_); }
  bool connected() const { return fd_ >= 0; }
  // With MSG_NOSIGNAL, sending to a connection the server has closed gives an error instead of a
  // SIGPIPE, which would end the whole test program.
  void send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Closes one direction: the server reads the end of the input, while its answers can still be
  // received.
  void shutdownSending() { ::shutdown(fd_, SHUT_WR); }
  // Whether the server closes the connection within the time.
  bool endedByServer(std::chrono::milliseconds within) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout (0) and a failed poll (-1) both count as not closed.
    if (::poll(&p, 1, static_cast<int>(within.count())) <= 0) return false;
    char c;
    // recv returns 0 for an orderly close. An answer still unread would give 1 and so false, which
    // is why a caller reads all its answers before asking this.
    return ::recv(fd_, &c, 1, 0) == 0;
  }
  // Reads until the text ends with `until` (seen `times` times) or the time is up.
  std::string receive(const std::string& until, std::chrono::milliseconds within = 5s,
                      int times = 1) {
    return receiveFromLoopback(fd_, until, within, times);
  }

 private:
  int fd_ = -1;
};

class SharedRadioEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before a terminal exists; googletest then passes over the test's
    // body but still calls TearDown.
    if (!haveRigctl()) {
      GTEST_SKIP() << "rigctl (Debian's libhamlib-utils) is not installed; .ci/run installs it";
    }
    port = freePort();
    term = std::make_unique<TmuxTerminal>(
        std::vector<std::string>{QUORVAN_BINARY, "--simulator", "--share", std::to_string(port)});
    // The key is sent once the question is on the screen, and the frequency must show before a
    // test begins; until then the panel has nothing from the radio to share.
    term->waitFor(
        [](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
    term->sendText("1");
    const TermScreen s =
        term->waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; });
    // A fatal failure in SetUp keeps the test's body from running against a panel that did not
    // start.
    ASSERT_EQ(s.text(4, 48, 10), " 14.195.00") << s.dump();
  }
  void TearDown() override {
    // Null when SetUp skipped the test.
    if (!term) return;
    term->sendText("q");
    term->waitFor([&](const TermScreen&) { return term->paneDead(); });
    EXPECT_TRUE(term->paneDead());
  }
  // rigctl with the given commands; its standard output.
  std::string rigctl(const std::string& commands) {
    // The commands go to the shell as they stand, and rigctl carries them out over one connection.
    // A set that succeeds prints nothing, so the tests look at the panel to see that it took
    // effect.
    return commandOutput("rigctl -m 2 -r 127.0.0.1:" + std::to_string(port) + " " + commands +
                         " 2>/dev/null");
  }
  // Ten columns are compared, so the text must be padded to ten characters: "  7.074.00" has two
  // leading spaces, " 14.195.00" one.
  TermScreen waitForCells(int row, int col, const std::string& text) {
    return term->waitFor([&](const TermScreen& t) { return t.text(row, col, 10) == text; });
  }

  int port = 0;
  std::unique_ptr<TmuxTerminal> term;
};

TEST_F(SharedRadioEndToEnd, LevelsFunctionsAndDataModesOfHamlibsTs450sBackend) {
  // Receiving, the transmit meters read 0; the pitch, the meter and the tone from the radio.
  EXPECT_EQ(rigctl("l SWR l ALC l RFPOWER l CWPITCH l METER u TONE"),
            "0.000000\n0.000000\n0.000000\n700\n1\n0\n");

  EXPECT_EQ(rigctl("L CWPITCH 600"), "");
  TermScreen s = term->waitFor([](const TermScreen& t) { return t.text(8, 20, 8) == "CWP-600 "; });
  EXPECT_EQ(s.text(8, 20, 8), "CWP-600 ") << s.dump();
  EXPECT_EQ(s.colours(8, 20, 7, 13, 0), "ok") << s.dump();
  EXPECT_EQ(rigctl("l CWPITCH"), "600\n");

  EXPECT_EQ(rigctl("U TONE 1"), "");
  EXPECT_EQ(rigctl("u TONE"), "1\n");
  EXPECT_EQ(rigctl("U TONE 0"), "");
  EXPECT_EQ(rigctl("u TONE"), "0\n");

  // Transmitting, from the radio's SWR meter (it reads 2 or 3 of 30 into the dummy load) and
  // its power meter.
  const std::string meters = rigctl("T 1 l SWR l RFPOWER T 0");
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      out.push_back(text.substr(at, end - at));
    return out;
  };
  const std::vector<std::string> read = lines(meters);
  ASSERT_EQ(read.size(), 2u) << meters;
  EXPECT_TRUE(read[0] == "1.142857" || read[0] == "1.222222") << read[0];
  const double power = std::stod(read[1]);
  EXPECT_GT(power, 0.0) << read[1];
  EXPECT_LE(power, 1.0) << read[1];
  EXPECT_EQ(read[1].size(), 8u) << "rigctld's %f: " << read[1];

  EXPECT_EQ(rigctl("M LSB -1"), "");
  term->waitFor([](const TermScreen& t) { return t.text(4, 72, 5) == "LSB  "; });
  EXPECT_EQ(rigctl("M PKTUSB -1"), "");
  s = term->waitFor([](const TermScreen& t) { return t.text(4, 72, 5) == "USB  "; });
  EXPECT_EQ(s.colours(4, 72, 5, 10, 0), "ok") << s.dump();
  EXPECT_EQ(rigctl("m"), "PKTUSB\n500\n") << "the data mode set, the filters kept";
}

TEST_F(SharedRadioEndToEnd, ReadsComeFromThePanelsViewOfTheRadio) {
  // Five commands give seven lines, because m answers with mode and passband (USB, 500) and s with
  // split and transmit VFO (0, VFOA).
  EXPECT_EQ(rigctl("f m v t s"), "14195000\nUSB\n500\nVFOA\n0\n0\nVFOA\n");
  EXPECT_EQ(rigctl("e j z u RIT u LOCK"), "0\n0\n0\n0\n0\n");
  EXPECT_EQ(rigctl("i"), "7050000\n") << "VFO B, asked of the radio";
  RawClient raw(port);
  // The "+" asks for the extended form, which names the command first and ends with RPRT 0. The
  // plain \get_powerstat gives just its value, so waiting for "RPRT 0" collects both answers.
  raw.send("\\get_powerstat\n+\\get_info\n");
  EXPECT_EQ(raw.receive("RPRT 0\n"),
            "1\nget_info:\nInfo: Kenwood TS-450S shared by QUORVAN " QUORVAN_VERSION "\nRPRT 0\n");
}

TEST_F(SharedRadioEndToEnd, SetsAreFollowedOnThePanel) {
  EXPECT_EQ(rigctl("F 7074000"), "");
  TermScreen s = waitForCells(4, 48, "  7.074.00");
  EXPECT_EQ(s.text(4, 37, 40), "► VFO A  -   7.074.00              USB  ") << s.dump();

  EXPECT_EQ(rigctl("M CW 500"), "");
  s = term->waitFor([](const TermScreen& t) { return t.text(4, 72, 5) == "CW   "; });
  EXPECT_EQ(s.colours(4, 72, 5, 13, 0), "ok") << s.dump();

  // rigctl ends with its key standing: the transmitter is released, and the panel says so.
  EXPECT_EQ(rigctl("T 1 t"), "1\n");
  // The wait looks for a part of the notice and the check below compares all 46 columns, so a
  // wrong wording shows up as a difference and not as a timeout.
  s = term->waitFor(
      [](const TermScreen& t) { return t.text(25, 18, 46).find("RX SENT") != std::string::npos; });
  EXPECT_EQ(s.text(25, 18, 46), " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT ") << s.dump();
  s = term->waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "RCVE"; });
  EXPECT_EQ(s.colours(8, 5, 4, 10, 0), "ok");

  EXPECT_EQ(rigctl("V VFOB"), "");
  s = term->waitFor([](const TermScreen& t) { return t.text(5, 37, 1) == "►"; });
  EXPECT_EQ(s.text(5, 39, 9), "VFO B  - ") << s.dump();
  // The set and the query share one connection: the s must already see the split that the S before
  // it made.
  EXPECT_EQ(rigctl("S 1 VFOA s"), "1\nVFOA\n");
  s = term->waitFor([](const TermScreen& t) { return t.text(3, 44, 5) == "SPLIT"; });
  EXPECT_EQ(s.colours(3, 44, 5, 12, 0), "ok");

  EXPECT_EQ(rigctl("U LOCK 1 u LOCK"), "1\n");
  s = term->waitFor([](const TermScreen& t) { return t.text(8, 44, 6) == "F.LOCK"; });
  EXPECT_EQ(s.colours(8, 44, 6, 12, 0), "ok");
  EXPECT_EQ(rigctl("U LOCK 0"), "");
  term->waitFor([](const TermScreen& t) { return t.text(8, 44, 6) == "      "; });

  // The panel's own keys still act on the same radio: the last command wins.
  term->sendKey("F10");
  // The panel must show XMIT before a client asks, or the query could overtake the key. The client
  // then sees a transmitter keyed at the panel, and its T 0 releases it.
  term->waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "XMIT"; });
  EXPECT_EQ(rigctl("t"), "1\n");
  EXPECT_EQ(rigctl("T 0"), "");
  s = term->waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "RCVE"; });
  EXPECT_EQ(s.text(8, 5, 4), "RCVE");
}

TEST_F(SharedRadioEndToEnd, SeveralClientsAtOnce) {
  std::vector<std::future<std::string>> clients;
  for (int i = 0; i < 12; ++i) {
    // The futures are kept in the vector because one from std::async waits in its destructor;
    // dropped here, each would finish before the next began and no two clients would overlap.
    clients.push_back(std::async(std::launch::async, [this] { return rigctl("f m v t"); }));
  }
  for (auto& client : clients) EXPECT_EQ(client.get(), "14195000\nUSB\n500\nVFOA\n0\n");
  // The panel kept working meanwhile.
  term->sendKey("Right");
  const TermScreen s =
      term->waitFor([](const TermScreen& t) { return t.text(6, 26, 9) == "[100  HZ]"; });
  EXPECT_EQ(s.text(6, 26, 9), "[100  HZ]");
}

TEST_F(SharedRadioEndToEnd, BadInputGetsErrorsAndEverythingGoesOn) {
  {
    // The inner block closes this connection at its end, with the last command still unfinished.
    RawClient bad(port);
    ASSERT_TRUE(bad.connected());
    // The length is given because the text starts with a zero byte, at which a string made from
    // the bare literal would end.
    bad.send(std::string("\x00\x01\x02\xff\n", 5));
    EXPECT_EQ(bad.receive("\n"), "RPRT -8\n");
    bad.send("\x1b[A\x1b[2J\n");
    EXPECT_EQ(bad.receive("\n"), "RPRT -8\n");
    // A single line of 5000 letters, not 5000 commands: it earns one error, and the connection
    // goes on.
    bad.send(std::string(5000, 'f') + "\n");
    EXPECT_EQ(bad.receive("\n"), "RPRT -8\n");
    // Three lines, three outcomes: "@" and the unknown long name give -4, the second after its
    // name because of the "+", and F without a frequency gives -1. Waiting for the -1 gathers them
    // all.
    bad.send("@\n+\\warp_drive\nF\n");
    EXPECT_EQ(bad.receive("RPRT -1\n"), "RPRT -4\nwarp_drive:\nRPRT -4\nRPRT -1\n");
    std::string flood;
    for (int i = 0; i < 5000; ++i) flood += "f\n";
    // All 5000 requests go out before an answer is read: 10000 bytes sent, 45000 expected back,
    // complete and in order.
    bad.send(flood);
    std::string expected;
    for (int i = 0; i < 5000; ++i) expected += "14195000\n";
    EXPECT_EQ(bad.receive(expected), expected);
    bad.send("F 70");  // and goes away mid-command
  }
  // Clients that leave at once: half send nothing, the other half leave a request whose answer
  // they do not read. The server has to outlast both kinds.
  for (int i = 0; i < 200; ++i) {
    RawClient passing(port);
    if (i % 2 == 0) passing.send("f\n");
  }
  EXPECT_EQ(rigctl("f v"), "14195000\nVFOA\n");
  term->sendKey("Right");
  const TermScreen s =
      term->waitFor([](const TermScreen& t) { return t.text(6, 26, 9) == "[100  HZ]"; });
  EXPECT_EQ(s.text(6, 26, 9), "[100  HZ]") << s.dump();
  EXPECT_EQ(s.text(4, 48, 10), " 14.195.00") << "no half command reached the radio";
}

// A memory channel a client selects while a VFO is in use shows on the M.CH row: its number,
// frequency and mode, as the radio reports its contents after the change.
TEST_F(SharedRadioEndToEnd, TheMemoryChannelAClientSelectsShowsOnItsRow) {
  EXPECT_EQ(rigctl("E 10"), "");
  TermScreen s = term->waitFor([](const TermScreen& t) {
    return t.text(6, 39, 38) == "M.CH 10 - 29.620.00              FM   ";
  });
  EXPECT_EQ(s.text(6, 39, 38), "M.CH 10 - 29.620.00              FM   ") << s.dump();
  EXPECT_EQ(s.colours(6, 48, 10, 15, 0), "ok");
  EXPECT_EQ(s.colours(6, 72, 2, 11, 0), "ok");
  EXPECT_EQ(s.text(4, 37, 1), "►") << "VFO A stays in use";
  EXPECT_EQ(rigctl("E 1 e"), "1\n");
  s = term->waitFor([](const TermScreen& t) {
    return t.text(6, 39, 38) == "M.CH 01 -  7.074.00              USB  ";
  });
  EXPECT_EQ(s.text(6, 39, 38), "M.CH 01 -  7.074.00              USB  ") << s.dump();
  EXPECT_EQ(s.colours(6, 72, 3, 10, 0), "ok");
}

// A script's pipe: every request answered and carried out before the connection closes.
TEST_F(SharedRadioEndToEnd, AClientThatShutsItsSendingSideGetsEveryAnswer) {
  RawClient raw(port);
  ASSERT_TRUE(raw.connected());
  // A carriage return ends a command as a newline does, so these are three requests, and the f
  // must already read the frequency set before it.
  raw.send("F 7100000\rf\nl STRENGTH\n");
  raw.shutdownSending();
  const std::string answers = raw.receive("\n", 5s, 3);
  // "RPRT 0\n" is 7 characters and "7100000\n" 8, together 15; the signal strength after them is
  // left uncompared.
  EXPECT_EQ(answers.substr(0, 15), "RPRT 0\n7100000\n") << answers;
  EXPECT_TRUE(raw.endedByServer(5s));
  waitForCells(4, 48, "  7.100.00");
}

// Hamlib's rigctld as a proxy in front of the shared port (rigctld -m 2), as stations put one
// in front of a radio for programs that want a rigctld: its clients' sets reach the panel, and
// a key its client left standing is released once the proxy's own connection goes.
class RigctldProxy {
 public:
  RigctldProxy(int sharedPort, int port) {
    pid_ = ::fork();
    // The child becomes rigctld. If that fails, _exit leaves without running the exit handlers
    // copied from the test program.
    if (pid_ == 0) {
      const std::string radio = "127.0.0.1:" + std::to_string(sharedPort);
      const std::string listen = std::to_string(port);
      ::execlp("rigctld", "rigctld", "-m", "2", "-r", radio.c_str(), "-t", listen.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Each try is a connection opened and dropped at once. When ten seconds pass without success
    // the constructor still returns, and the test's first query through the proxy fails.
    while (std::chrono::steady_clock::now() < until && !RawClient(port).connected()) {
      std::this_thread::sleep_for(50ms);
    }
  }
  ~RigctldProxy() { stop(); }
  void stop() {
    // Beyond making a second call harmless, this guards kill(): a process id of -1 would signal
    // all the processes the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // The destructor calls stop() again after a test has done so; the process is already reaped by
    // then, and its number may belong to another.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

TEST_F(SharedRadioEndToEnd, ThroughARigctldProxy) {
  const int proxyPort = freePort();
  RigctldProxy proxy(port, proxyPort);
  const auto viaProxy = [&](const std::string& commands) {
    return commandOutput("rigctl -m 2 -r 127.0.0.1:" + std::to_string(proxyPort) + " " + commands +
                         " 2>/dev/null");
  };
  EXPECT_EQ(viaProxy("f v"), "14195000\nVFOA\n");
  EXPECT_EQ(viaProxy("F 7074000 M CW 500"), "");
  TermScreen s = waitForCells(4, 48, "  7.074.00");
  s = term->waitFor([](const TermScreen& t) { return t.text(4, 72, 5) == "CW   "; });
  EXPECT_EQ(s.text(4, 37, 40), "► VFO A  -   7.074.00              CW   ") << s.dump();
  // This rigctl ends with the key standing, as in the direct test, but the program sees just the
  // proxy's connection, which stays open.
  EXPECT_EQ(viaProxy("T 1"), "");
  s = term->waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "XMIT"; });
  EXPECT_EQ(s.text(8, 5, 4), "XMIT") << "the proxy holds its connection: the key stands";
  // stop() returns once the proxy has ended and its connection with it; that, not the client's
  // leaving, brings the release.
  proxy.stop();
  s = term->waitFor(
      [](const TermScreen& t) { return t.text(25, 18, 46).find("RX SENT") != std::string::npos; });
  EXPECT_EQ(s.text(25, 18, 46), " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT ") << s.dump();
  s = term->waitFor([](const TermScreen& t) { return t.text(8, 5, 4) == "RCVE"; });
  EXPECT_EQ(s.text(8, 5, 4), "RCVE");
}

// The program on the standalone simulated radio, slow as a real one may be (its answer delay,
// and its answers paced at 4800 baud), shared on a port of its own; the clients are raw ones.
class SlowRadioEndToEnd : public ::testing::Test {
 protected:
  void start(const std::string& delayMs) {
    sim = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{TS450_SIM_BINARY, "--delay", delayMs, "--pace"});
    const std::string device = sim->readLine();
    ASSERT_FALSE(device.empty());
    port = freePort();
    term = std::make_unique<TmuxTerminal>(std::vector<std::string>{
        QUORVAN_BINARY, "--com1", device, "--share", std::to_string(port)});
    term->waitFor(
        [](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
    term->sendText("1");
    const TermScreen s =
        term->waitFor([](const TermScreen& t) { return t.text(4, 48, 10) == " 14.195.00"; }, 20s);
    ASSERT_EQ(s.text(4, 48, 10), " 14.195.00") << s.dump();
  }
  void TearDown() override {
    if (!term) return;
    term->sendText("q");
    term->waitFor([&](const TermScreen&) { return term->paneDead(); });
    EXPECT_TRUE(term->paneDead());
  }

  std::unique_ptr<BackgroundProcess> sim;
  int port = 0;
  std::unique_ptr<TmuxTerminal> term;
};

// On a radio that takes a second over each answer, a read that needs the radio's state and
// VFO B's frequency after a set asks for both at once, and is answered within its wait.
TEST_F(SlowRadioEndToEnd, TheSplitFrequencyAfterSplitIsSetOnARadioThatAnswersInASecond) {
  start("1000");
  RawClient client(port);
  ASSERT_TRUE(client.connected());
  client.send("i\n");
  EXPECT_EQ(client.receive("\n", 20s), "7050000\n") << "asked of the radio, nothing set before";
  client.send("S 1 VFOB\n");
  EXPECT_EQ(client.receive("\n", 20s), "RPRT 0\n");
  client.send("i\n");
  EXPECT_EQ(client.receive("\n", 20s), "7050000\n") << "not a time-out";
  client.send("s\n");
  EXPECT_EQ(client.receive("\n", 20s, 2), "1\nVFOB\n");
}

// The offset a client reads, in hertz; none for an answer that is not one.
std::optional<long> offsetRead(RawClient& client) {
  client.send("j\n");
  const std::string text = client.receive("\n", 20s);
  char* end = nullptr;
  const long hertz = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str() || *end != '\n') return std::nullopt;
  return hertz;
}

// A far RIT offset is a long run of 10 Hz steps, and this radio reports every step (some two
// minutes of them at 4800 baud): the steps go a slice at a time, the client that asked is
// answered within a Hamlib client's own time-out of 10 seconds (once the first slice is written),
// and the clients' reads, its own too, are answered between two slices, within their wait. A
// later offset from another client takes the place of the rest of the run.
TEST_F(SlowRadioEndToEnd, AnotherClientsReadIsAnsweredWhileAFarOffsetIsStepped) {
  start("300");
  RawClient stepping(port);
  RawClient reading(port);
  ASSERT_TRUE(stepping.connected() && reading.connected());
  reading.send("f\n");
  EXPECT_EQ(reading.receive("\n"), "14195000\n");
  stepping.send("J 9990\n");
  EXPECT_EQ(stepping.receive("\n", 10s), "RPRT 0\n") << "within the client's time-out";
  reading.send("f\n");
  EXPECT_EQ(reading.receive("\n", 20s), "14195000\n") << "not a time-out";
  // The offset as the radio reports it between two slices: on its way.
  for (RawClient* client : {&reading, &stepping}) {
    const std::optional<long> hertz = offsetRead(*client);
    ASSERT_TRUE(hertz.has_value());
    EXPECT_GT(*hertz, 0);
    EXPECT_LT(*hertz, 9990);
    EXPECT_EQ(*hertz % 10, 0);
  }
  reading.send("J 0\n");
  EXPECT_EQ(reading.receive("\n", 10s), "RPRT 0\n");
  EXPECT_EQ(offsetRead(reading), 0L);
  std::this_thread::sleep_for(3s);  // longer than the run's slices take
  EXPECT_EQ(offsetRead(stepping), 0L) << "nothing of the run stepped on after the clear";
}

TEST(SharedRadioEndToEndWithout, WithoutTheOptionNothingListens) {
  const int port = freePort();
  TmuxTerminal term({QUORVAN_BINARY, "--simulator"});
  // The program must be up before the connection is tried; refused any earlier, it would prove
  // nothing.
  term.waitFor([](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
  RawClient client(port);
  EXPECT_FALSE(client.connected());
}

// Both shared radio ports: Hamlib's rigctl (--share) and flrig's XML-RPC (--share-xmlrpc).
const char* const kShareOptions[] = {" --share ", " --share-xmlrpc "};

TEST(SharedRadioEndToEndWithout, AnAddressBeyondThisComputerIsWarnedOfAtStart) {
  for (const char* option : kShareOptions) {
    const int port = freePort();
    // No terminal: the program ends after its start, but the warning comes first.
    const std::string text = commandOutput(std::string(QUORVAN_BINARY) + option +
                                           "0.0.0.0:" + std::to_string(port) + " </dev/null 2>&1");
    EXPECT_NE(text.find("quorvan: warning: the shared radio port listens on 0.0.0.0:" +
                        std::to_string(port)),
              std::string::npos)
        << option << text;
    const std::string local = commandOutput(std::string(QUORVAN_BINARY) + option +
                                            std::to_string(freePort()) + " </dev/null 2>&1");
    EXPECT_EQ(local.find("warning"), std::string::npos) << option << local;
  }
}

// The panel says it too, for a few seconds, where the notices stand: row 25, or on 24 rows the
// spare row 14.
TEST(SharedRadioEndToEndWithout, AnAddressBeyondThisComputerIsSaidOnThePanelAtStart) {
  struct Case {
    std::vector<const char*> options;
    int rows;
  };
  for (const Case& c : {Case{{" --share "}, 25}, Case{{" --share ", " --share-xmlrpc "}, 24}}) {
    std::vector<std::string> command = {QUORVAN_BINARY, "--simulator"};
    std::string notice = " RADIO SHARED BEYOND THIS COMPUTER: ";
    std::vector<int> ports;
    for (const char* option : c.options) {
      int port = freePort();
      while (std::find(ports.begin(), ports.end(), port) != ports.end()) port = freePort();
      ports.push_back(port);
      command.push_back(std::string(option).substr(1, std::string(option).size() - 2));
      command.push_back("0.0.0.0:" + std::to_string(port));
      notice += (ports.size() > 1 ? ", 0.0.0.0:" : "0.0.0.0:") + std::to_string(port);
    }
    notice += " ";
    const int row = c.rows == 25 ? 25 : 14;
    const int column = (80 - static_cast<int>(notice.size())) / 2 + 1;
    const int width = static_cast<int>(notice.size());
    TmuxTerminal term(command, "", {80, c.rows});
    term.waitFor([](const TermScreen& s) { return s.text(22, 3, 22) == " Which Comport is your"; });
    term.sendText("1");
    TermScreen s =
        term.waitFor([&](const TermScreen& t) { return t.text(row, column, width) == notice; });
    EXPECT_EQ(s.text(row, column, width), notice) << s.dump();
    EXPECT_EQ(s.colours(row, column, width, 15, 4), "ok") << "bright white on red";
    // It goes by itself.
    s = term.waitFor([&](const TermScreen& t) { return t.text(row) == std::string(80, ' '); }, 30s);
    EXPECT_EQ(s.text(row), std::string(80, ' ')) << s.dump();
    term.sendText("q");
    term.waitFor([&](const TermScreen&) { return term.paneDead(); });
    EXPECT_TRUE(term.paneDead());
  }
}

TEST(SharedRadioEndToEndWithout, APortAlreadyTakenIsToldOnTheCommandLine) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the system picks a free one at bind; getsockname below reads back
  // which, and the socket keeps it taken for both options.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 1);
  socklen_t length = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  for (const char* option : kShareOptions) {
    // commandOutput gives just the text, so the shell appends the exit status to it.
    const std::string text =
        commandOutput(std::string(QUORVAN_BINARY) + option + std::to_string(ntohs(a.sin_port)) +
                      " 2>&1; echo status $?");
    EXPECT_NE(text.find("quorvan: cannot share the radio: cannot listen on 127.0.0.1:"),
              std::string::npos)
        << option << text;
    EXPECT_NE(text.find("status 1"), std::string::npos) << option << text;
  }
  ::close(fd);
}

}  // namespace
}  // namespace quorvan::e2e
