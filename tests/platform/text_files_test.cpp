// Text files on Linux, in a directory of their own: lines in and out, replacing and appending,
// and the failure codes of real failing files.
#include "files/posix_text_files.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "support/whole_file.hpp"
namespace quorvan {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory under /tmp, so fixed names such as f.str start out absent. The
// helpers prepare and inspect files without going through PosixTextFiles, which keeps the checks
// independent of the code under test.
class PlatformTextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quorvan-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string onDisk(const std::string& name) const {
    return testing_support::readWholeFile((dir_ / name).string());
  }
  void putOnDisk(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // a test opens it; binary mode keeps CR and LF as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  static std::vector<std::string> allLines(TextFile& file) {
    // An empty line is an optional holding "", which still counts as true; only nullopt ends the
    // loop.
    std::vector<std::string> lines;
    while (auto line = file.readLine()) lines.push_back(*line);
    return lines;
  }
  // Hands back the Failure that the step throws, so a test can check its code and origin. A step
  // that throws nothing is recorded as a test failure and yields Other; exceptions of another type
  // pass through.
  static Failure failureOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const Failure& failure) {
      return failure;
    }
    ADD_FAILURE() << "the step did not fail";
    return Failure(FailureCode::Other);
  }

  fs::path dir_;
};

TEST_F(PlatformTextFiles, ReadsLinesEndedByCrLfOrLfAndALastLineWithoutEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a,b\r\nc\r\n", {"a,b", "c"}},     {"one\ntwo", {"one", "two"}},
      {"\r\n\r\nx\r\n", {"", "", "x"}},   {"", {}},
      {"cr\rinside\r\n", {"cr\rinside"}},
  };
  PosixTextFiles files(dir_);
  for (const Case& c : cases) {
    putOnDisk("f.str", c.text);
    auto file = files.open("f.str", FileAccess::Read);
    EXPECT_EQ(allLines(*file), c.lines) << c.text;
    file->close();
  }
}

TEST_F(PlatformTextFiles, ReadsEverythingLeftAfterALine) {
  std::string big(10000, 'x');
  putOnDisk("big", "first\r\n" + big + "\r\nlast");
  PosixTextFiles files(dir_);
  auto file = files.open("big", FileAccess::Read);
  EXPECT_EQ(file->readLine(), "first");
  // Reading resumes right after the first line's CR LF, and readAll keeps the line ends that
  // readLine strips.
  EXPECT_EQ(file->readAll(), big + "\r\nlast");
  EXPECT_EQ(file->readLine(), std::nullopt);
}

TEST_F(PlatformTextFiles, WritingReplacesAndAppendingAddsOrCreates) {
  PosixTextFiles files(dir_);
  // Longer than the replacement, so a write that failed to truncate would leave a visible tail.
  putOnDisk("net.str", "old contents that are longer\r\n");
  {
    auto file = files.open("net.str", FileAccess::Write);
    file->write("new\r\n");
    file->close();
  }
  EXPECT_EQ(onDisk("net.str"), "new\r\n");
  // The first round has to create the file, the second finds it there and must add at its end.
  for (const char* text : {"a,b\r\n", "c,d\r\n"}) {
    auto file = files.open("logbook.lgb", FileAccess::Append);
    file->write(text);
    file->close();
  }
  EXPECT_EQ(onDisk("logbook.lgb"), "a,b\r\nc,d\r\n");
}

TEST_F(PlatformTextFiles, RenameReplacesTheTargetAndRemoveForgivesAMissingFile) {
  PosixTextFiles files(dir_);
  putOnDisk("a.tmp", "fresh");
  putOnDisk("a.str", "stale");
  files.rename("a.tmp", "a.str");
  EXPECT_EQ(onDisk("a.str"), "fresh");
  EXPECT_FALSE(fs::exists(dir_ / "a.tmp"));
  files.remove("a.str");
  // The file is already gone here; a Failure thrown by this second call would fail the test.
  files.remove("a.str");
  EXPECT_FALSE(fs::exists(dir_ / "a.str"));
}

TEST_F(PlatformTextFiles, RealFailuresCarryTheirCodes) {
  fs::create_directory(dir_ / "folder.str");
  PosixTextFiles files(dir_);
  // On Linux /dev/full accepts an open but refuses each write with ENOSPC, a full disk without
  // filling one.
  PosixTextFiles devices("/dev");
  PosixTextFiles gone(dir_ / "no-such-directory");
  struct Case {
    const char* what;
    std::function<void()> step;
    FailureCode code;
  };
  // A missing path gives FileNotFound only when opened for reading; appending or renaming gives
  // DiskNotReady. The directory case goes on to readLine because Linux lets a directory be opened
  // read-only and refuses the read itself.
  const Case cases[] = {
      {"missing file for reading", [&] { files.open("nothere.str", FileAccess::Read); },
       FailureCode::FileNotFound},
      {"directory for writing", [&] { files.open("folder.str", FileAccess::Write); },
       FailureCode::DiskNotReady},
      {"directory read", [&] { files.open("folder.str", FileAccess::Read)->readLine(); },
       FailureCode::DiskNotReady},
      {"missing directory for appending", [&] { gone.open("logbook.lgb", FileAccess::Append); },
       FailureCode::DiskNotReady},
      {"missing directory for reading", [&] { gone.open("logbook.lgb", FileAccess::Read); },
       FailureCode::FileNotFound},
      {"full device", [&] { devices.open("full", FileAccess::Append)->write("line\r\n"); },
       FailureCode::DiskFull},
      {"rename of a missing file", [&] { files.rename("nothere.tmp", "x.str"); },
       FailureCode::DiskNotReady},
  };
  for (const Case& c : cases) {
    const Failure failure = failureOf(c.step);
    EXPECT_EQ(failure.code(), c.code) << c.what << ": " << failure.detail();
    EXPECT_EQ(failure.origin(), FailureOrigin::File) << c.what;
  }
}

TEST_F(PlatformTextFiles, ErrnoValuesWithoutARealCaseMapAsDocumented) {
  struct Case {
    int error;
    bool reading;
    FailureCode code;
  };
  // The flag matters for ENOENT: with reading false it is DiskNotReady, not the FileNotFound of a
  // failed read.
  const Case cases[] = {
      {EIO, false, FailureCode::DeviceIoError},      {EDQUOT, false, FailureCode::DiskFull},
      {EROFS, false, FailureCode::DiskNotReady},     {EACCES, true, FailureCode::DiskNotReady},
      {ENODEV, true, FailureCode::DiskNotReady},     {ENOENT, false, FailureCode::DiskNotReady},
      {EOVERFLOW, true, FailureCode::DeviceIoError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileFailureCode(c.error, c.reading), c.code) << c.error;
  }
}

// A file that may not grow past a limit fails like a full disk; the line that did not fit is
// taken back whole.
TEST_F(PlatformTextFiles, AWriteThatDoesNotFitLeavesTheFileAsItWas) {
  const std::string before = "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,\r\n";
  putOnDisk("logbook.lgb", before);
  PosixTextFiles files(dir_);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the size limit raises SIGXFSZ, which by default kills the process; with it ignored,
  // write fails with EFBIG instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The file holds 46 bytes, so the limit is 56 and only 10 of the next line's 48 bytes fit. Just
  // the soft limit is lowered, since an unprivileged process could not raise the hard one again.
  small.rlim_cur = before.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  Failure failure(FailureCode::Other);
  {
    // The file lives only in this block, so it is also destroyed while the limit still holds.
    auto file = files.open("logbook.lgb", FileAccess::Append);
    failure = failureOf([&] { file->write("W1AW,  14.200.00,USB,03-15-2025,14:06:00,59,ok\r\n"); });
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler belong to the whole process, so both are put back before the checks and the
  // tests that follow.
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(failure.code(), FailureCode::DiskFull);
  EXPECT_EQ(onDisk("logbook.lgb"), before);
}

}  // namespace
}  // namespace quorvan
