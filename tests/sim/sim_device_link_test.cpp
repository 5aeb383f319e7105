// The device link: made and replaced as a symbolic link, never over a real file, and removed at
// the end only while it still points to this simulator's device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "sim/device_link.hpp"

namespace quorvan::sim {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts with an empty directory. The
// process id in its name keeps test programs running at the same time apart.
class SimDeviceLink : public ::testing::Test {
 protected:
  SimDeviceLink()
      : directory_(fs::temp_directory_path() / ("ts450-link-test-" + std::to_string(::getpid()))) {
    fs::create_directories(directory_);
  }
  // Runs after the test body, when the links made there have already been destroyed. remove_all
  // deletes a symbolic link itself and does not follow it.
  ~SimDeviceLink() override { fs::remove_all(directory_); }

  fs::path at(const char* name) const { return directory_ / name; }

 private:
  fs::path directory_;
};

TEST_F(SimDeviceLink, MadeThenRemoved) {
  {
    DeviceLink link(at("radio"), "/dev/pts/99");
    EXPECT_EQ(fs::read_symlink(at("radio")), "/dev/pts/99");
  }
  // symlink_status looks at the link itself. A plain exists() follows it and would also say false
  // for a leftover link whose target is missing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(at("radio"))));
}

TEST_F(SimDeviceLink, ReplacesAnOldLink) {
  fs::create_symlink("/dev/pts/1", at("radio"));
  DeviceLink link(at("radio"), "/dev/pts/2");
  EXPECT_EQ(fs::read_symlink(at("radio")), "/dev/pts/2");
}

TEST_F(SimDeviceLink, RefusesToReplaceARegularFileOrDirectory) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // link is tried.
  std::ofstream(at("file")) << "keep me";
  EXPECT_THROW(DeviceLink(at("file"), "/dev/pts/2"), std::runtime_error);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at("file"))));
  fs::create_directory(at("directory"));
  EXPECT_THROW(DeviceLink(at("directory"), "/dev/pts/2"), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(at("directory")));
}

TEST_F(SimDeviceLink, LeavesALinkSomeoneElseReplaced) {
  {
    DeviceLink link(at("radio"), "/dev/pts/3");
    // The old link has to go first, because create_symlink fails on a name that exists. The
    // block's end then destroys a DeviceLink whose path leads elsewhere.
    fs::remove(at("radio"));
    fs::create_symlink("/dev/pts/4", at("radio"));
  }
  EXPECT_EQ(fs::read_symlink(at("radio")), "/dev/pts/4");
}

TEST_F(SimDeviceLink, FailsWhereNoLinkCanBeMade) {
  // The parent directory does not exist. A std::filesystem::filesystem_error would pass too, as it
  // derives from std::runtime_error.
  EXPECT_THROW(DeviceLink(at("missing/radio"), "/dev/pts/3"), std::runtime_error);
}

}  // namespace
}  // namespace quorvan::sim
