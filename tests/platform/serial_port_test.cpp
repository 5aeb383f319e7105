// The serial port on a pseudo-terminal pair: settings, both directions, refusals, time-outs.
#include "serial/posix_serial_port.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "base/failure.hpp"
#include "cli/options.hpp"
#include "support/pty_pair.hpp"

namespace quorvan {
namespace {

using testing_support::PtyPair;
using Clock = std::chrono::steady_clock;

// The serial settings the command line makes of "--com1 DEVICE" and any further arguments.
SerialSettings settingsFromCommandLine(std::vector<std::string_view> args) {
  // The settings come from the real parser, so these tests also cover the way from an argument to
  // the device that gets opened.
  const CommandLine parsed = parseCommandLine(args);
  // std::get throws if the parser answered with an early exit, so a mistyped argument in a test
  // shows up at once.
  return std::get<Options>(parsed).serial;
}

class PlatformSerialPort : public testing::Test {
 protected:
  // Must stand before port: members are built in this order, and port needs the slave's path. They
  // are destroyed in reverse, so the port goes before the terminal pair it uses.
  PtyPair pty;
  // Not opened here, because some tests need it closed or put something on the line first.
  PosixSerialPort port{settingsFromCommandLine({"--com1", pty.slavePath()})};

  // Waits (in poll) until the port has something to read.
  bool inputArrives() {
    // Waits up to two seconds. poll returns the number of descriptors with something to report, so
    // 1 is this port and 0 a time-out.
    pollfd p{port.fd(), POLLIN, 0};
    return ::poll(&p, 1, 2000) == 1;
  }
};

// Gives back the failure so that the caller can check its code and detail. If the port opens after
// all, the test is marked as failed and a failure with the code Other is returned, because
// GoogleTest's fatal assertions cannot be used in a function that returns a value.
Failure openFailure(PosixSerialPort& port, int number) {
  try {
    port.open(number);
  } catch (const Failure& failure) {
    return failure;
  }
  ADD_FAILURE() << "the port opened";
  return Failure(FailureCode::Other);
}

TEST_F(PlatformSerialPort, WritesReachTheRadioExactly) {
  port.open(1);
  ASSERT_TRUE(port.isOpen());
  port.write("AI1;IF;");
  // Seven is the length of the two commands together; the drain after it shows that nothing
  // follows them.
  EXPECT_EQ(pty.readFromSlave(7), "AI1;IF;");
  EXPECT_EQ(pty.drain(std::chrono::milliseconds(50)), "") << "nothing more, no line end";
}

TEST_F(PlatformSerialPort, AnswersArriveThroughWaitingAndRead) {
  port.open(1);
  pty.writeToSlave("FA00014250000;\r\n");
  // waiting() tells what is there at this moment, so the counts below need the input to have
  // arrived.
  ASSERT_TRUE(inputArrives());
  // FA, eleven digits, the semicolon and the two line-end characters make 16; reading four of them
  // leaves 12.
  EXPECT_EQ(port.waiting(), 16u);
  EXPECT_EQ(port.read(4), "FA00");
  EXPECT_EQ(port.waiting(), 12u);
  EXPECT_EQ(port.read(100), "014250000;\r\n") << "raw: no CR/LF translation";
  EXPECT_EQ(port.read(10), "") << "an empty read does not block";
  EXPECT_EQ(port.waiting(), 0u);
}

TEST_F(PlatformSerialPort, OpeningDropsInputThatCameBefore) {
  // The device is opened separately first, so that input can queue up before the port opens it.
  // O_NOCTTY keeps it from becoming the controlling terminal of the test process.
  const int early = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(early, 0);
  pty.writeToSlave("stale;\n");  // a whole line: the slave is still in line mode
  pollfd p{early, POLLIN, 0};
  // Proves that the old input has arrived. Otherwise the port could look empty merely because
  // nothing had come yet.
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  port.open(1);
  EXPECT_EQ(port.waiting(), 0u);
  ::close(early);
}

TEST_F(PlatformSerialPort, LineSettingsAre4800Baud8N2Raw) {
  struct Case {
    std::vector<std::string_view> extraArgs;
    bool rtscts;
  };
  // The first case checks the default handshake, the second turns it off; the other settings must
  // be the same in both.
  for (const Case& c : {Case{{}, true}, Case{{"--handshake", "none"}, false}}) {
    // Uses --com2 and opens number 2, which also shows that the second device is looked up by its
    // own number. The fixture's port stays closed.
    std::vector<std::string_view> args = {"--com2", pty.slavePath()};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    PosixSerialPort com2(settingsFromCommandLine(args));
    com2.open(2);
    termios tio{};
    ASSERT_EQ(::tcgetattr(com2.fd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B4800);
    EXPECT_EQ(::cfgetispeed(&tio), B4800);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & PARENB, 0u);
    // CSTOPB set means two stop bits. CLOCAL makes the port ignore the modem status lines, and
    // CREAD lets it receive at all.
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_NE(tio.c_cflag & CREAD, 0u);
    EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rtscts);
    // Line mode would hold an answer back until a line feed, echo would send the radio its own
    // answers, and ISIG would turn certain bytes into signals.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // With both at 0 a read returns at once with whatever is there, even nothing; the empty read
    // in the test above relies on that.
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
  }
}

TEST_F(PlatformSerialPort, ClosedPortHasNothingAndRefusesWrites) {
  EXPECT_FALSE(port.isOpen());
  // Asking a closed port is no error and gives nothing, but writing to it throws, so a command
  // cannot get lost unnoticed.
  EXPECT_EQ(port.waiting(), 0u);
  EXPECT_EQ(port.read(5), "");
  try {
    port.write("IF;");
    FAIL() << "wrote to a closed port";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::DeviceIoError);
  }
  port.open(1);
  port.close();
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.fd(), -1);
}

TEST(PlatformSerialPortRefusals, MissingDeviceGivesTheSystemsReason) {
  PosixSerialPort port(settingsFromCommandLine({"--com2", "/dev/quorvan-no-such-tty"}));
  const Failure failure = openFailure(port, 2);
  EXPECT_EQ(failure.code(), FailureCode::DeviceIoError);
  EXPECT_EQ(failure.detail(), "/dev/quorvan-no-such-tty: No such file or directory");
  EXPECT_FALSE(port.isOpen());
}

TEST(PlatformSerialPortRefusals, DefaultPortsAreTheFirstTwoSerialDevices) {
  PosixSerialPort port(settingsFromCommandLine({}));
  EXPECT_EQ(port.devicePath(1), "/dev/ttyS0");
  EXPECT_EQ(port.devicePath(2), "/dev/ttyS1");
}

TEST(PlatformSerialPortRefusals, FileThatIsNoTerminalIsRefused) {
  // An array and not a pointer to a literal, because mkstemp writes the real name over the X's.
  char path[] = "/tmp/quorvan-not-a-tty-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  PosixSerialPort port(settingsFromCommandLine({"--com1", path}));
  const Failure failure = openFailure(port, 1);
  EXPECT_EQ(failure.code(), FailureCode::DeviceIoError);
  EXPECT_EQ(failure.detail().rfind(std::string(path) + ": not a serial port", 0), 0u)
      << failure.detail();
  EXPECT_FALSE(port.isOpen());
  ::unlink(path);
}

// The detail of opening `path` as an unprivileged user (the tests may run as root, who may open
// anything): run in a child process that gives up root first.
std::string unprivilegedOpenDetail(const std::string& path) {
  // The child sends its result through this pipe. A process cannot get root back once it has given
  // it up this way, so the test process itself must not do it.
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    // The group has to go first: once the user number is dropped, the right to change the group is
    // gone. Status 3 tells the parent that this step failed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // Stays as it is if the open succeeds, so the caller's comparison then fails with a word that
    // says why.
    std::string detail = "opened";
    PosixSerialPort port(settingsFromCommandLine({"--com1", path}));
    try {
      port.open(1);
    } catch (const Failure& failure) {
      detail = failure.code() == FailureCode::DeviceIoError ? failure.detail() : "wrong code";
    }
    [[maybe_unused]] auto n = ::write(report[1], detail.data(), detail.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string detail;
  char buffer[512];
  // read returns 0 once no process holds the writing end any more, so the parent has to close its
  // own copy before this loop or it would wait for ever.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) detail.append(buffer, n);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The callers recognise this text and skip the test instead of failing it.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "cannot drop privileges";
  return detail;
}

TEST(PlatformSerialPortRefusals, DeviceWithoutPermissionNamesTheGroupFix) {
  PtyPair pty;
  // With mode 0 no group has access, so the message cannot name one to join and points to ls -l
  // instead.
  ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0), 0);
  const std::string detail = unprivilegedOpenDetail(pty.slavePath());
  if (detail == "cannot drop privileges") GTEST_SKIP() << detail;
  EXPECT_EQ(detail, pty.slavePath() +
                        ": Permission denied - your user must be allowed to open the device (see "
                        "ls -l)");
}

TEST(PlatformSerialPortRefusals, DeviceOfAGroupNamesThatGroupAndHowToJoinIt) {
  PtyPair pty;
  // Root hands the device to the group serial ports usually have and opens it as nobody;
  // another user keeps the device's group and takes the owner's rights away from itself, so
  // that only the group may open it.
  const bool root = ::geteuid() == 0;
  if (root) {
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    // A user number of -1 leaves the owner as it is and changes the group alone.
    ASSERT_EQ(::chown(pty.slavePath().c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
  }
  // The kernel looks at the owner's bits first and does not go on to the group's. With 0060 the
  // owner is refused even as a member of the group, which gives an ordinary user the refusal this
  // test needs.
  ASSERT_EQ(::chmod(pty.slavePath().c_str(), root ? 0660 : 0060), 0);
  struct stat info {};
  ASSERT_EQ(::stat(pty.slavePath().c_str(), &info), 0);
  const group* owner = ::getgrgid(info.st_gid);
  ASSERT_NE(owner, nullptr);
  // Copied at once, because getgrgid returns a pointer to storage that a later call may overwrite.
  const std::string name = owner->gr_name;
  if (name == "root") GTEST_SKIP() << "the pseudo-terminal belongs to the group root";
  const std::string detail = unprivilegedOpenDetail(pty.slavePath());
  if (detail == "cannot drop privileges") GTEST_SKIP() << detail;
  EXPECT_EQ(detail, pty.slavePath() + ": Permission denied - join the group " + name +
                        " (sudo usermod -aG " + name + " \"$USER\", then log out and in again)");
}

TEST_F(PlatformSerialPort, RadioThatNeverReadsMakesALongWriteTimeOut) {
  port.open(1);
  // The slave side reads nothing, so the kernel's buffer fills up and the rest of the text cannot
  // be handed over.
  const std::string flood(1 << 20, 'X');  // far more than any kernel buffer
  const auto start = Clock::now();
  try {
    port.write(flood);
    FAIL() << "the whole flood was taken";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::DeviceTimeout);
  }
  const auto took = Clock::now() - start;
  // The lower bound shows that the port really waited before giving up, the upper one that it does
  // not wait on and on.
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::seconds(5));
  // The port is still usable once the radio reads again.
  pty.drain(std::chrono::milliseconds(20));
  port.write("IF;");
  // A search and not an exact comparison, since some of the flood may still come out ahead of the
  // command.
  EXPECT_NE(pty.drain().find("IF;"), std::string::npos);
}

// A port whose line takes 2.3 ms a character to send, as a real one at 4800 baud does; a
// pseudo-terminal passes everything on at once and has no output queue to wait for.
class TimedLinePort : public PosixSerialPort {
 public:
  // One start bit, eight data bits and two stop bits are 11 bits; 11 / 4800 s is about 2292
  // microseconds.
  static constexpr auto kCharacterTime = std::chrono::microseconds(2292);
  using PosixSerialPort::PosixSerialPort;

  bool put(std::string_view text) override {
    // Works out when the last character will have left the line: for 12 characters, 27.5 ms from
    // now.
    sentAt_ = Clock::now() + kCharacterTime * static_cast<std::int64_t>(text.size());
    return PosixSerialPort::put(text);
  }
  bool stuck = false;  // the line never sends

 protected:
  std::optional<int> unsentCharacters() const override {
    const auto left = sentAt_ - Clock::now();
    // A count that never falls is what the port sees when the other side holds the line.
    if (stuck) return 3;
    if (left <= Clock::duration::zero()) return 0;
    // The division rounds down, so one is added to keep the count above zero while time is left:
    // with 5 ms to go, 5000 / 2292 gives 2 and the answer is 3.
    return static_cast<int>(left / kCharacterTime) + 1;
  }

 private:
  Clock::time_point sentAt_{};
};

// A write in steps, as the program's one wait makes it: the caller waits between the looks.
void writeInSteps(SerialPort& port, std::string_view text,
                  const std::function<void(std::chrono::milliseconds)>& wait) {
  while (!port.put(text)) wait(SerialPort::kLineCheck);
  while (!port.sent()) wait(SerialPort::kLineCheck);
}

TEST_F(PlatformSerialPort, AWriteInStepsLeavesItsWaitForTheLineToTheCaller) {
  TimedLinePort line(settingsFromCommandLine({"--com1", pty.slavePath()}));
  line.open(1);
  std::string atTheFirstWait;
  std::vector<std::chrono::milliseconds> lent;
  const auto start = Clock::now();
  writeInSteps(line, "FL;PT;FS;IF;", [&](std::chrono::milliseconds upTo) {
    // Reads the other end at the first wait. All 12 characters must be there already, which shows
    // that the port hands the text over before it asks for time.
    if (lent.empty()) atTheFirstWait = pty.readFromSlave(12);
    lent.push_back(upTo);
    // Time has to pass for real here, since the line reckons by the clock.
    std::this_thread::sleep_for(upTo);
  });
  // 12 characters at 2292 microseconds take 27.5 ms, so ending sooner would mean that the write
  // did not wait for the line.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(27)) << "it ends once sent";
  EXPECT_EQ(atTheFirstWait, "FL;PT;FS;IF;") << "the whole text went to the device first";
  // Without a single wait the loop below would check nothing and pass.
  ASSERT_FALSE(lent.empty());
  for (const auto upTo : lent) EXPECT_LE(upTo, std::chrono::milliseconds(10));
}

TEST_F(PlatformSerialPort, ALineThatNeverSendsTimesOutThoughTheWaitIsSpentElsewhere) {
  TimedLinePort line(settingsFromCommandLine({"--com1", pty.slavePath()}));
  line.open(1);
  line.stuck = true;
  int lent = 0;
  const auto start = Clock::now();
  try {
    // The port does none of the waiting here, so it can time out only by measuring the time that
    // goes by between one look and the next.
    writeInSteps(line, "IF;", [&](std::chrono::milliseconds upTo) {
      ++lent;
      std::this_thread::sleep_for(upTo);
    });
    FAIL() << "the write ended";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::DeviceTimeout);
  }
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_GT(lent, 0);
}

TEST_F(PlatformSerialPort, ThreeWireCableStillTimesOutOnAStuckPeer) {
  PosixSerialPort threeWire(
      settingsFromCommandLine({"--com1", pty.slavePath(), "--handshake=none"}));
  threeWire.open(1);
  const auto start = Clock::now();
  // The time-out must not depend on the handshake: with it off, a peer that never reads still has
  // to end the write with a failure.
  EXPECT_THROW(threeWire.write(std::string(1 << 20, 'Y')), Failure);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
}

}  // namespace
}  // namespace quorvan
