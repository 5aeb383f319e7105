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

class SimCli : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = testing::simulatorBinary();
    if (binary_.empty()) GTEST_SKIP() << "ts450-sim is not built beside this test binary";
    directory_ = fs::temp_directory_path() / ("ts450-sim-cli-" + std::to_string(::getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override {
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  std::string binary_;
  fs::path directory_;
};

TEST_F(SimCli, HelpAndVersionExitZero) {
  ChildProgram help(binary_, {"--help"});
  EXPECT_TRUE(help.readRestOfOutput(milliseconds(2000)).starts_with("usage: ts450-sim"));
  EXPECT_EQ(help.wait(milliseconds(2000)), 0);
  ChildProgram version(binary_, {"--version"});
  EXPECT_EQ(version.readRestOfOutput(milliseconds(2000)),
            std::string("ts450-sim ") + QUORVAN_VERSION + "\n");
  EXPECT_EQ(version.wait(milliseconds(2000)), 0);
}

TEST_F(SimCli, MistakenOptionsExitTwoWithUsageOnErrors) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--bogus"}, {"--delay"}, {"--delay", "soon"}}) {
    ChildProgram mistaken(binary_, arguments);
    EXPECT_EQ(mistaken.readRestOfOutput(milliseconds(2000)), "");
    EXPECT_NE(mistaken.readErrors(milliseconds(2000)).find("usage: ts450-sim"), std::string::npos);
    EXPECT_EQ(mistaken.wait(milliseconds(2000)), 2);
  }
}

TEST_F(SimCli, AnswersOnThePrintedDeviceUntilSignalled) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path link = directory_ / "radio";
    ChildProgram simulator(binary_, {"--delay", "0", "--link", link.string()});
    const auto device = simulator.readLine(milliseconds(5000));
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->starts_with("/dev/pts/")) << *device;
    EXPECT_EQ(fs::read_symlink(link), *device);
    {
      testing::SerialClient client(*device);
      client.write("ID;");
      EXPECT_EQ(client.readUntil("ID010;"), "ID010;");
    }
    simulator.signal(signal);
    EXPECT_EQ(simulator.wait(milliseconds(3000)), 0);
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
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

}  // namespace
}  // namespace quorvan::sim
