// The ts450-sim program: its options, the device path on its first line, answering there, and
// ending cleanly (removing its link) on a termination signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "child_program.hpp"
#include "serial_client.hpp"

namespace quorvan::sim {
namespace {

using std::chrono::milliseconds;
using testing::ChildProgram;
namespace fs = std::filesystem;

// Runs the built simulator as a child process and checks its output, exit status and link from
// outside. SetUp finds the binary and makes a scratch directory for the links, and TearDown
// removes it. Tests read a stream until the child closes it and then collect the status: 0 for a
// normal end, 2 for mistaken options and 1 for a link that cannot be made.
class SimCli : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = testing::simulatorBinary();
    if (binary_.empty()) GTEST_SKIP() << "ts450-sim is not built beside this test binary";
    // The process id keeps test runs going on at the same time out of each other's directory.
    directory_ = fs::temp_directory_path() / ("ts450-sim-cli-" + std::to_string(::getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override {
    // TearDown runs after a skip as well, when the path is still empty.
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  std::string binary_;
  fs::path directory_;
};

TEST_F(SimCli, HelpAndVersionExitZeroInTheirLongAndShortForms) {
  for (const char* word : {"--help", "-h"}) {
    ChildProgram help(binary_, {word});
    EXPECT_TRUE(help.readRestOfOutput(milliseconds(5000)).starts_with("Usage: ts450-sim")) << word;
    // wait returns an optional, so a time-out or a killed child compares unequal to 0 and fails
    // here.
    EXPECT_EQ(help.wait(milliseconds(5000)), 0) << word;
  }
  for (const char* word : {"--version", "-V"}) {
    ChildProgram version(binary_, {word});
    EXPECT_EQ(
        version.readRestOfOutput(milliseconds(5000)),
        std::string("ts450-sim ") + QUORVAN_VERSION +
            "\nCopyright (C) 2026 The QUORVAN developers\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n")
        << word;
    EXPECT_EQ(version.wait(milliseconds(5000)), 0) << word;
  }
}

// A mistake is one line and a hint, never the usage that would scroll it away.
TEST_F(SimCli, MistakenOptionsExitTwoWithTheMistakeAndAHint) {
  struct Case {
    std::vector<std::string> arguments;
    const char* errors;
  };
  const Case cases[] = {
      {{"--bogus"}, "ts450-sim: unknown option '--bogus'\nTry 'ts450-sim --help'.\n"},
      {{"--delay"}, "ts450-sim: --delay needs milliseconds, 0 to 60000\nTry 'ts450-sim --help'.\n"},
      {{"--delay", "soon"},
       "ts450-sim: --delay needs milliseconds, 0 to 60000\nTry 'ts450-sim --help'.\n"},
      {{"--link", "/tmp/a", "/tmp/b"},
       "ts450-sim: extra argument '/tmp/b'\nTry 'ts450-sim --help'.\n"},
  };
  for (const Case& c : cases) {
    ChildProgram mistaken(binary_, c.arguments);
    // The message belongs on standard error alone; a script reading standard output must not take
    // it for a device path.
    EXPECT_EQ(mistaken.readRestOfOutput(milliseconds(5000)), "");
    EXPECT_EQ(mistaken.readErrors(milliseconds(5000)), c.errors);
    EXPECT_EQ(mistaken.wait(milliseconds(5000)), 2);
  }
}

TEST_F(SimCli, AnswersOnThePrintedDeviceUntilSignalled) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path link = directory_ / "radio";
    ChildProgram simulator(binary_, {"--delay", "0", "--link", link.string()});
    // Waiting for this line is what makes the next steps possible: the device is then open for
    // clients, and the link is read without any further wait.
    const auto device = simulator.readLine(milliseconds(5000));
    // Must be an ASSERT, as the lines below dereference the optional.
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->starts_with("/dev/pts/")) << *device;
    EXPECT_EQ(fs::read_symlink(link), *device);
    {
      // The inner block closes the client before the signal goes out.
      testing::SerialClient client(*device);
      client.write("ID;");
      EXPECT_EQ(client.readUntil("ID010;"), "ID010;");
    }
    simulator.signal(signal);
    // A child ended by the signal itself would give no status; 0 shows that it caught the signal
    // and left by its normal exit.
    EXPECT_EQ(simulator.wait(milliseconds(3000)), 0);
    // symlink_status looks at the link itself. Following it would report nothing there once the
    // device is gone, even with the link left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  }
}

TEST_F(SimCli, RefusesToReplaceARegularFile) {
  const fs::path file = directory_ / "radio";
  std::ofstream(file) << "not a device";
  ChildProgram simulator(binary_, {"--link", file.string()});
  EXPECT_NE(simulator.readErrors(milliseconds(3000)).find("not a symbolic link"),
            std::string::npos);
  EXPECT_EQ(simulator.wait(milliseconds(3000)), 1);
  // Not following links here means a link put in the file's place would fail the check.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

}  // namespace
}  // namespace quorvan::sim
