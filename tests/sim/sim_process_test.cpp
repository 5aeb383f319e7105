// The simulator child process: it reports its device and answers there, keeps none of the
// parent's descriptors, stops and is reaped on request, and ends cleanly when its parent dies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "serial_client.hpp"
#include "sim/sim_process.hpp"

namespace quorvan::sim {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// A zero delay keeps the tests from waiting for answers.
SimServerOptions immediate() {
  SimServerOptions options;
  options.answerDelay = milliseconds(0);
  return options;
}

// Gone, or a zombie nobody has reaped yet.
bool processEnded(pid_t pid) {
  // The first three fields of stat are the id, the name in parentheses and the state letter, as in
  // "123 (name) Z". Extraction stops at blanks, so this relies on a name without any. When the
  // process is gone the file can't be opened, the reads fail, and that counts as ended.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  return !(stat >> pidText >> name >> state) || state == "Z" || state == "X";
}

// The state is tested before the deadline, so a process that has already ended gives true even
// with a zero timeout. The steady clock keeps changes of the system time from stretching or
// cutting the wait.
bool waitUntilEnded(pid_t pid, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!processEnded(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

// The process id in the name keeps test programs running at once apart; a test that uses the
// directory removes it itself.
fs::path scratchDirectory() {
  const auto directory =
      fs::temp_directory_path() / ("ts450-process-" + std::to_string(::getpid()));
  fs::create_directories(directory);
  return directory;
}

TEST(SimProcess, ReportsItsDeviceAndAnswersThere) {
  SimulatorProcess simulator = startSimulatorProcess(immediate());
  ASSERT_TRUE(simulator.running());
  EXPECT_TRUE(simulator.devicePath().starts_with("/dev/pts/")) << simulator.devicePath();
  testing::SerialClient client(simulator.devicePath());
  client.write("ID;FA;");
  EXPECT_EQ(client.readUntil("FA00014195000;"), "ID010;FA00014195000;");
}

TEST(SimProcess, StandardStreamsLeadToNull) {
  SimulatorProcess simulator = startSimulatorProcess(immediate());
  // On Linux /proc/<pid>/fd holds one link per open descriptor, which shows the child's streams
  // from outside.
  for (int fd = 0; fd <= 2; ++fd) {
    const fs::path stream =
        "/proc/" + std::to_string(simulator.pid()) + "/fd/" + std::to_string(fd);
    EXPECT_EQ(fs::read_symlink(stream), "/dev/null") << fd;
  }
}

TEST(SimProcess, KeepsNoneOfTheParentsDescriptors) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);  // inheritable on purpose
  SimulatorProcess simulator = startSimulatorProcess(immediate());
  ::close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  // End of file comes only once no process holds a write end. With the parent's copy closed, a
  // copy left in the child would make this poll time out after 2 s, and the assertion ends the
  // test before the read could block.
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  char byte;
  EXPECT_EQ(::read(fds[0], &byte, 1), 0) << "the child still holds the write end";
  ::close(fds[0]);
}

TEST(SimProcess, StopEndsAndReapsTheChild) {
  const fs::path directory = scratchDirectory();
  SimServerOptions options = immediate();
  options.link = directory / "radio";
  SimulatorProcess simulator = startSimulatorProcess(options);
  // Taken before stop(), since the waitpid check below needs the id of the ended child.
  const pid_t pid = simulator.pid();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(directory / "radio")));
  simulator.stop();
  EXPECT_FALSE(simulator.running());
  // -1 means there is no such child to wait for. A result of 0 would mean it still runs, and the
  // pid itself that stop() had left a zombie.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "already reaped";
  // symlink_status looks at the link itself. Plain exists() follows it, and would also be false
  // for a leftover link whose target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(directory / "radio"))) << "ended cleanly";
  simulator.stop();  // a second stop does nothing
  fs::remove_all(directory);
}

TEST(SimProcess, MovedProcessIsStoppedOnceByItsNewOwner) {
  SimulatorProcess first = startSimulatorProcess(immediate());
  const pid_t pid = first.pid();
  SimulatorProcess second = std::move(first);
  EXPECT_FALSE(first.running());  // NOLINT(bugprone-use-after-move): moved-from is empty
  // Stopping the moved-from object must not reach the process that second now owns.
  first.stop();
  EXPECT_FALSE(processEnded(pid));
  // Assigning an empty object has to end the process that second held before the assignment
  // returns, as the next line checks at once without waiting.
  second = SimulatorProcess();
  EXPECT_TRUE(processEnded(pid));
}

TEST(SimProcess, FailureToStartIsReportedWithItsReason) {
  const fs::path directory = scratchDirectory();
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the simulator is started over its path.
  std::ofstream(directory / "file") << "keep";
  SimServerOptions options = immediate();
  options.link = directory / "file";
  try {
    startSimulatorProcess(options);
    ADD_FAILURE() << "started over a regular file";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("not a symbolic link"), std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(fs::is_regular_file(directory / "file"));
  fs::remove_all(directory);
}

TEST(SimProcess, EndsCleanlyWhenItsParentDies) {
  const fs::path directory = scratchDirectory();
  const fs::path link = directory / "radio";
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  // Three processes take part: this test, the forked parent, and the simulator that parent starts.
  // The pipe carries the simulator's id back here.
  const pid_t parent = ::fork();
  if (parent == 0) {
    // A parent that starts the simulator and dies without stopping it.
    ::close(report[0]);
    SimServerOptions options = immediate();
    options.link = link;
    // The _exit below runs no destructors, so this object never stops its child; the simulator has
    // to notice the death of its parent by itself.
    SimulatorProcess simulator = startSimulatorProcess(options);
    const pid_t child = simulator.pid();
    [[maybe_unused]] const ssize_t written = ::write(report[1], &child, sizeof child);
    ::_exit(0);
  }
  ::close(report[1]);
  pid_t child = -1;
  // If the forked parent ends without writing, the read returns 0 instead of an id and the test
  // stops here.
  ASSERT_EQ(::read(report[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  ::close(report[0]);
  ::waitpid(parent, nullptr, 0);
  // The simulator is not a child of this process, so waitpid can't watch it and its state is read
  // from /proc instead.
  EXPECT_TRUE(waitUntilEnded(child, milliseconds(3000)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link was removed on the way out";
  fs::remove_all(directory);
}

}  // namespace
}  // namespace quorvan::sim
