// Choosing and running the user's shell.
#include "terminal/shell_runner.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/failure.hpp"

namespace quorvan {
namespace {

// A null, empty, relative, missing, non-executable or directory value leads to the same fallback,
// so a bad setting still gives the user a shell.
TEST(PlatformShell, ChoosesAnAbsoluteExecutableElseBinSh) {
  struct Case {
    const char* variable;
    std::string chosen;
  };
  const Case cases[] = {
      {"/bin/sh", "/bin/sh"},        {nullptr, "/bin/sh"}, {"", "/bin/sh"},
      {"bash", "/bin/sh"},            // not an absolute path
      {"/no/such/shell", "/bin/sh"},  // missing
      {"/etc/passwd", "/bin/sh"},     // not executable
      {"/bin", "/bin/sh"},            // a directory
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseShell(c.variable), c.chosen) << (c.variable ? c.variable : "(unset)");
  }
  // In the table an accepted /bin/sh looks the same as the fallback. Only a different shell shows
  // that the given path is really used, and it is checked just where bash is installed.
  if (::access("/bin/bash", X_OK) == 0) {
    EXPECT_EQ(chooseShell("/bin/bash"), "/bin/bash");
  }
}

TEST(PlatformShell, RunsTheShellAndWaitsForIt) {
  // mkstemp writes the generated name over the X characters, so this has to be a writable array,
  // not a string literal.
  char path[] = "/tmp/quorvan-shell-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const std::string marker = std::string(path) + ".ran";
  {
    // The inner block closes the stream, which writes the script out and drops the write handle
    // before the script is run.
    std::ofstream script(path);
    // The marker appears about 0.1 s after the script starts, so a runner that did not wait would
    // return while it is still missing.
    script << "#!/bin/sh\nsleep 0.1\ntouch " << marker << "\n";
  }
  ::chmod(path, 0700);
  runInteractiveShell(path);
  EXPECT_EQ(::access(marker.c_str(), F_OK), 0) << "returned before the shell had ended";
  ::unlink(marker.c_str());
  ::unlink(path);
}

TEST(PlatformShell, ShellThatCannotStartIsAFailure) {
  try {
    runInteractiveShell("/no/such/shell");
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::Other);
    EXPECT_EQ(failure.detail(), "/no/such/shell: No such file or directory");
  }
}

}  // namespace
}  // namespace quorvan
