// The simulated radio served on a real pseudo-terminal, used the way the program uses its serial
// port: answers arrive on the device, survive closing and reopening it, come after the answer
// delay (and at 4800 baud when paced), and an idle server sleeps.
#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <future>
#include <string>

#include "running_server.hpp"
#include "serial_client.hpp"

namespace quorvan::sim {
namespace {

using std::chrono::milliseconds;
using testing::RunningServer;
using testing::SerialClient;

TEST(SimServer, AnswersOnTheDevice) {
  RunningServer running;
  SerialClient client(running.server.devicePath());
  client.write("ID;FA;");
  EXPECT_EQ(client.readUntil("FA00014195000;"), "ID010;FA00014195000;");
}

TEST(SimServer, ReopenedDeviceStillAnswersWithItsSettingsKept) {
  RunningServer running;
  {
    // The inner scope closes the device before it is opened again; the frequency set here is read
    // back afterwards.
    SerialClient first(running.server.devicePath());
    first.write("FA00007074000;ID;");
    EXPECT_EQ(first.readUntil("ID010;"), "ID010;");
  }
  // Without raw setup by the client, the settings read next are those the device kept, not ones
  // this open has just made.
  SerialClient again(running.server.devicePath(), /*raw=*/false);
  termios settings{};
  ASSERT_EQ(::tcgetattr(again.fd(), &settings), 0);
  EXPECT_EQ(settings.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_EQ(::cfgetispeed(&settings), static_cast<speed_t>(B4800));
  EXPECT_EQ(settings.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));
  again.write("FA;");
  EXPECT_EQ(again.readUntil("FA00007074000;"), "FA00007074000;");
}

TEST(SimServer, StopDescriptorEndsTheLoop) {
  // The loop has to end both when a byte arrives on the stop pipe and when its write end is
  // closed.
  for (const bool byEndOfFile : {false, true}) {
    SCOPED_TRACE(byEndOfFile);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    UniqueFd stopRead(fds[0]), stopWrite(fds[1]);
    SimServer server(testing::immediateAnswers());
    // The future's destructor waits for run() to return. It is declared after the server and the
    // descriptors, so it is destroyed before them and the thread never uses them once they are
    // gone.
    auto served = std::async(std::launch::async, [&] { server.run(stopRead.get()); });
    // A timeout is the wanted result here: with nothing on the stop pipe, the loop must still be
    // running.
    EXPECT_EQ(served.wait_for(milliseconds(100)), std::future_status::timeout);
    if (byEndOfFile) {
      stopWrite.reset();
    } else {
      ASSERT_EQ(::write(stopWrite.get(), "x", 1), 1);
    }
    EXPECT_EQ(served.wait_for(milliseconds(2000)), std::future_status::ready);
  }
}

TEST(SimServer, AnswersComeAfterTheDelay) {
  SimServerOptions options;
  options.answerDelay = milliseconds(250);
  RunningServer running(options);
  SerialClient client(running.server.devicePath());
  // Taken before the write, so the measured time can't leave out any part of the delay.
  const auto sent = std::chrono::steady_clock::now();
  client.write("ID;");
  // Silence is checked only up to 150 ms, which leaves 100 ms of margin before the answer is due.
  EXPECT_EQ(client.readFor(milliseconds(150)), "");
  EXPECT_EQ(client.readUntil("ID010;"), "ID010;");
  EXPECT_GE(std::chrono::steady_clock::now() - sent, milliseconds(250));
}

TEST(SimServer, PacedAnswersGoAtTheLineRate) {
  SimServerOptions options = testing::immediateAnswers();
  // With the answer delay at zero, the time measured below comes from the pacing.
  options.paced = true;
  RunningServer running(options);
  SerialClient client(running.server.devicePath());
  const auto sent = std::chrono::steady_clock::now();
  client.write("IF;IF;");
  // The awaited text starts with the tail of the first answer, so reading can't end there: both
  // answers look alike, and the second alone would match too early.
  const std::string answers = client.readUntil("080;IF00014195000     +000000000020000080;");
  // Two answers of 38 characters make 76; 75 character times of 11/4800 s come to about 172 ms.
  ASSERT_EQ(answers.size(), 76u);
  // 76 characters of 11 bits at 4800 baud: the last starts 75 character times after the first.
  EXPECT_GE(std::chrono::steady_clock::now() - sent, AnswerSchedule::kCharacterTime * 75);
}

TEST(SimServer, IdleServerUsesNoCpu) {
  RunningServer running;
  SerialClient client(running.server.devicePath());
  client.write("ID;");
  // One full exchange first keeps start-up and the first answer out of the measurement.
  ASSERT_EQ(client.readUntil("ID010;"), "ID010;");
  // This clock counts the CPU time of the server thread alone, so work done by the test thread
  // doesn't add to it.
  clockid_t clock{};
  ASSERT_EQ(::pthread_getcpuclockid(running.thread().native_handle(), &clock), 0);
  timespec before{}, after{};
  ::clock_gettime(clock, &before);
  ::usleep(400'000);
  ::clock_gettime(clock, &after);
  // The nanosecond difference may be negative and the seconds make up for it: from 0.999 s to
  // 1.004 s is 1000 - 995 = 5 ms.
  const double usedMs =
      (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
  // 20 ms out of 400 ms is 5 percent of one processor, which a loop that polls without sleeping
  // would exceed.
  EXPECT_LT(usedMs, 20.0);
}

TEST(SimServer, UnreadOutputNeverBlocksTheRadio) {
  RunningServer running;
  {
    SerialClient flood(running.server.devicePath());
    std::string commands;
    // 3000 answers of 38 characters make 114,000 bytes.
    for (int i = 0; i < 3000; ++i) commands += "IF;";  // over 100 KiB of answers, none read
    flood.write(commands);
    ::usleep(300'000);
  }
  SerialClient client(running.server.devicePath());
  ::tcflush(client.fd(), TCIFLUSH);
  // The leading ';' ends any piece of a command left over from the flood, so that ID is read as a
  // command of its own.
  client.write(";ID;");
  const std::string text = client.readUntil("ID010;", milliseconds(5000));
  // Answers left from the flood may still come first, so only the end of the text is fixed.
  EXPECT_TRUE(text.ends_with("ID010;")) << text.size();
  running.stop();  // and it still stops
}

TEST(SimServer, GarbageOnTheDeviceIsSurvived) {
  RunningServer running;
  SerialClient client(running.server.devicePath());
  // The explicit length of 11 keeps the zero byte, at which a plain C string would end. The text
  // holds three commands: the garbage, 300 letters and ID, and each gets exactly one answer.
  client.write(std::string("\xff\x00\x80garbage;", 11) + std::string(300, 'Z') + ";ID;");
  const std::string text = client.readUntil("ID010;");
  EXPECT_EQ(text, "?;?;ID010;");
}

TEST(SimServer, LinkPointsToTheDeviceWhileServing) {
  const auto directory =
      std::filesystem::temp_directory_path() / ("ts450-sim-link-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const auto link = directory / "radio";
  // The link's target doesn't exist, so the server has to notice the link itself rather than what
  // it points to.
  std::filesystem::create_symlink("/nonexistent", link);  // an old link is replaced
  {
    SimServerOptions options = testing::immediateAnswers();
    options.link = link;
    RunningServer running(options);
    EXPECT_EQ(std::filesystem::read_symlink(link), running.server.devicePath());
    // Opening through the link shows that it leads to a working device, not just to the right
    // name.
    SerialClient client(link.string());
    client.write("ID;");
    EXPECT_EQ(client.readUntil("ID010;"), "ID010;");
  }
  // The server is gone with the scope above; symlink_status would still find a dangling link left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace quorvan::sim
