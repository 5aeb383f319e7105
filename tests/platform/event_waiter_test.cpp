// The waits: what ends them, what they leave alone, and that they sleep rather than spin.
#include "linux/event_waiter.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <thread>

#include "base/failure.hpp"
#include "support/pty_pair.hpp"
#include "test_printers.hpp"

namespace quorvan {
namespace {

using namespace std::chrono_literals;
using testing_support::PtyPair;
using Clock = std::chrono::steady_clock;

std::chrono::nanoseconds cpuTime() {
  // This clock counts the processor time of all threads of the process, so time asleep adds next
  // to nothing while a busy loop adds about its whole length.
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The keyboard is a pipe, the radio a pseudo-terminal; signals are real.
class PlatformWait : public testing::Test {
 protected:
  // The body runs once all the members below are built, so the port already has the path of the
  // pseudo-terminal.
  PlatformWait() { serial.open(1); }

  void type(const std::string& bytes) {
    ASSERT_EQ(::write(keys.writeFd, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  int unreadKeyBytes() {
    // FIONREAD counts what is still in the pipe without taking it, so a test can tell bytes the
    // waiter left alone from bytes it has read.
    int count = 0;
    ::ioctl(keys.readFd, FIONREAD, &count);
    return count;
  }
  // Runs the wait and returns how long it took.
  Clock::duration timed(WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
    const auto start = Clock::now();
    waiter.wait(what, timeout);
    return Clock::now() - start;
  }

  struct Pipe {
    Pipe() {
      int fds[2];
      if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
      readFd = fds[0];
      writeFd = fds[1];
    }
    ~Pipe() {
      ::close(readFd);
      // A test that ends the keyboard closes the write end itself and sets it to -1. Closing the
      // same number twice could hit a descriptor opened since.
      if (writeFd >= 0) ::close(writeFd);
    }
    int readFd = -1, writeFd = -1;
  } keys;  // the keyboard's bytes
  // Members are built in the order they are declared, and that order matters here: the keyboard
  // takes its descriptor from keys, the port its path from radio, and the waiter is given the
  // keyboard, port and signals, so it comes last.
  PtyPair radio;
  SignalEvents signals;
  Keyboard keyboard{keys.readFd, KeyDecoder::Encoding::Utf8};
  PosixSerialPort serial{SerialSettings{radio.slavePath(), "", Handshake::RtsCts}};
  int resizes = 0;
  bool keysRefused = false;  // as while the panel is hidden
  // The callbacks look at the fixture's fields each time they are called, so a test can change
  // keysRefused between waits.
  EventWaiter waiter{
      keyboard, serial, signals, [this] { ++resizes; }, nullptr, [this] { return keysRefused; }};
};

TEST_F(PlatformWait, EndsWhenTheTimeOutPasses) {
  for (WaitFor what : {WaitFor::Nothing, WaitFor::Keys, WaitFor::Radio, WaitFor::KeysAndRadio}) {
    const auto took = timed(what, 60ms);
    EXPECT_GE(took, 60ms) << static_cast<int>(what);
    EXPECT_LT(took, 1s) << static_cast<int>(what);
  }
}

TEST_F(PlatformWait, EndsWhenRadioDataArrives) {
  std::thread radioAnswers([this] {
    std::this_thread::sleep_for(50ms);
    radio.writeToSlave("IF;");
  });
  // The time-out is far above the 50 ms delay, so a return within 2 s means that the data ended
  // the wait and not the clock.
  const auto took = timed(WaitFor::Radio, 5s);
  radioAnswers.join();
  EXPECT_LT(took, 2s);
  EXPECT_EQ(serial.waiting(), 3u);
  EXPECT_LT(timed(WaitFor::KeysAndRadio, 5s), 500ms) << "data already waiting ends it at once";
}

TEST_F(PlatformWait, EndsWhenAKeyIsTypedAndLeavesItToBeTaken) {
  std::thread user([this] {
    std::this_thread::sleep_for(50ms);
    type("q");
  });
  const auto took = timed(WaitFor::KeysAndRadio, 5s);
  user.join();
  EXPECT_LT(took, 2s);
  EXPECT_EQ(keyboard.takeKey(), KeyCode::plain('q'));
}

TEST_F(PlatformWait, KeyAlreadyDecodedEndsAKeyWaitAtOnce) {
  type("ab");
  waiter.wait(WaitFor::Keys, 5s);
  EXPECT_EQ(keyboard.takeKey(), KeyCode::plain('a'));
  // The first wait may have read both bytes at once. Then b is in the decoder and the pipe is
  // empty, so a wait that watched only the descriptor would sleep for the full 5 s.
  EXPECT_LT(timed(WaitFor::Keys, 5s), 500ms);
  EXPECT_EQ(keyboard.takeKey(), KeyCode::plain('b'));
}

TEST_F(PlatformWait, RadioWaitLeavesTheKeyboardUnread) {
  type("x");
  const auto took = timed(WaitFor::Radio, 80ms);
  EXPECT_GE(took, 80ms) << "a key does not end a radio wait";
  // The byte is still in the pipe, so the next wait for keys can find it.
  EXPECT_EQ(unreadKeyBytes(), 1);
  EXPECT_FALSE(keyboard.hasKey());
  timed(WaitFor::Nothing, 10ms);
  EXPECT_EQ(unreadKeyBytes(), 1);
}

TEST_F(PlatformWait, LoneEscIsDeliveredAfterTheSettleDelay) {
  type("\x1b");
  const auto took = timed(WaitFor::Keys, 5s);
  // An ESC may begin a sequence, so it becomes a key only when nothing has followed for the settle
  // delay. No further input comes here, so the wait has to wake by itself at that moment.
  EXPECT_GE(took, KeyDecoder::kSettleDelay);
  EXPECT_LT(took, 1s);
  EXPECT_EQ(keyboard.takeKey(), KeyCode::plain(kEscape));
}

TEST_F(PlatformWait, EscapeSequenceIsOneKey) {
  type("\x1b[A");
  waiter.wait(WaitFor::Keys, 5s);
  EXPECT_EQ(keyboard.takeKey(), KeyCode::extended(scan::kUp));
  EXPECT_FALSE(keyboard.hasKey());
}

TEST_F(PlatformWait, TerminationSignalsEndTheProgram) {
  // The signal arrives before the wait begins, so the wait must notice one recorded earlier and
  // not only one that interrupts its sleep.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ::raise(signal);
    try {
      waiter.wait(WaitFor::Keys, 5s);
      ADD_FAILURE() << "wait ended normally after signal " << signal;
    } catch (const TerminationRequest& request) {
      EXPECT_EQ(request.signal, signal);
    }
  }
}

TEST_F(PlatformWait, SignalDuringAWaitEndsIt) {
  std::thread sender([] {
    std::this_thread::sleep_for(50ms);
    ::kill(::getpid(), SIGTERM);
  });
  const auto start = Clock::now();
  // Without a time-out, and with no keys or radio to watch, only the signal can end this wait.
  EXPECT_THROW(waiter.wait(WaitFor::Nothing, std::nullopt), TerminationRequest);
  sender.join();
  EXPECT_LT(Clock::now() - start, 2s);
}

TEST_F(PlatformWait, ResizeRepaintsAndTheWaitGoesOn) {
  std::thread resizer([] {
    std::this_thread::sleep_for(20ms);
    ::kill(::getpid(), SIGWINCH);
  });
  const auto took = timed(WaitFor::Keys, 150ms);
  resizer.join();
  EXPECT_EQ(resizes, 1);
  EXPECT_GE(took, 150ms);
}

TEST_F(PlatformWait, IdleWaitsSleep) {
  // Bytes the keyboard holds back (a cut-off sequence) must not busy a wait that ignores keys.
  type("\x1b[1");
  // This short wait moves the cut-off sequence from the pipe into the decoder, so that the next
  // wait starts with bytes still held back there.
  waiter.wait(WaitFor::Keys, 5ms);
  const auto before = cpuTime();
  EXPECT_GE(timed(WaitFor::Radio, 300ms), 300ms);
  // A wait that polled without sleeping for 300 ms would use far more processor time than this.
  EXPECT_LT(cpuTime() - before, 100ms);
}

TEST_F(PlatformWait, ARadioThatHangsUpEndsTheWaitAndThePortSaysWhy) {
  std::thread hangUp([this] {
    std::this_thread::sleep_for(50ms);
    radio.closeMaster();
  });
  const auto took = timed(WaitFor::KeysAndRadio, 5s);
  hangUp.join();
  EXPECT_LT(took, 2s) << "the hang-up ended the wait";
  try {
    // The wait returns normally after a hang-up; the failure is raised by the next call on the
    // port.
    serial.waiting();
    FAIL() << "the port did not report the hang-up";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::DeviceIoError);
    EXPECT_EQ(failure.origin(), FailureOrigin::SerialPort);
    EXPECT_EQ(failure.detail(), radio.slavePath() +
                                    ": the device hung up (it was unplugged, or the program at "
                                    "its other end ended)");
  }
  EXPECT_THROW(serial.read(10), Failure) << "it stays failed";
  EXPECT_LT(timed(WaitFor::Radio, 1s), 100ms) << "and ends every radio wait at once";
  serial.close();
  EXPECT_EQ(serial.waiting(), 0u) << "until it is closed";
}

TEST_F(PlatformWait, WhileKeysAreRefusedWhatIsTypedIsThrownAwayAndTheRadioStillEndsTheWait) {
  keysRefused = true;
  type("\x1b[21~a");  // F10, then a letter
  const auto before = cpuTime();
  EXPECT_GE(timed(WaitFor::KeysAndRadio, 300ms), 300ms) << "keys end no wait";
  EXPECT_LT(cpuTime() - before, 100ms) << "and nothing spins";
  EXPECT_EQ(unreadKeyBytes(), 0) << "they were read";
  EXPECT_FALSE(keyboard.hasKey()) << "and thrown away";
  type("\x1b[A");  // Up, typed during a pause
  // With keys refused, even a radio wait empties the pipe, unlike the same wait while keys are
  // taken.
  EXPECT_GE(timed(WaitFor::Radio, 100ms), 100ms);
  EXPECT_EQ(unreadKeyBytes(), 0);
  // A resize is passed on, and the wait goes on to the radio's data.
  std::thread world([this] {
    std::this_thread::sleep_for(50ms);
    ::kill(::getpid(), SIGWINCH);
    std::this_thread::sleep_for(50ms);
    radio.writeToSlave("IF;");
  });
  waiter.wait(WaitFor::KeysAndRadio, 5s);
  world.join();
  EXPECT_EQ(resizes, 1);
  // The data comes 50 ms after the resize, so bytes waiting here show that the resize did not end
  // the wait.
  EXPECT_GT(serial.waiting(), 0u);
  // Keys taken again: nothing typed before is left.
  keysRefused = false;
  EXPECT_GE(timed(WaitFor::Keys, 100ms), 100ms);
  EXPECT_FALSE(keyboard.hasKey());
}

TEST_F(PlatformWait, WhileKeysAreRefusedCtrlCStillEndsTheProgram) {
  for (const WaitFor what : {WaitFor::Keys, WaitFor::Radio}) {
    keysRefused = true;
    // A pipe has no terminal driver to turn byte 3 into SIGINT, so the waiter has to find it among
    // the keys it throws away, here behind a letter.
    type("a\x03");
    try {
      waiter.wait(what, 5s);
      FAIL() << "Ctrl-C did not end the wait";
    } catch (const TerminationRequest& request) {
      EXPECT_EQ(request.signal, SIGINT);
    }
    type("\x03");
    EXPECT_THROW(waiter.throwAwayKeys(), TerminationRequest);
  }
}

TEST_F(PlatformWait, KeyboardEndingEndsTheProgramAsAHangUp) {
  ::close(keys.writeFd);
  keys.writeFd = -1;
  try {
    // With its only write end closed, the pipe gives end of file instead of bytes, and the wait
    // reports that as SIGHUP.
    waiter.wait(WaitFor::Keys, 5s);
    FAIL() << "the wait went on without a keyboard";
  } catch (const TerminationRequest& request) {
    EXPECT_EQ(request.signal, SIGHUP);
  }
}

}  // namespace
}  // namespace quorvan
