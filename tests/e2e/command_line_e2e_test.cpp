// The real binary's command line: short options, and the settings file read before the
// terminal is touched (a mistake in it ends the program with status 2 and a message naming the
// file and line; good settings choose the port the program opens).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "terminal_harness.hpp"

namespace quorvan::e2e {
namespace {

// What one run left behind. A status of -1 means no exit code was obtained, so it can't pass for
// the 0 or 2 the tests expect.
struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that can't be opened reads as an empty string, the same as one the program left empty.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the command with standard input and output that are no terminal.
Finished runWithoutTerminal(const std::string& command) {
  // The process id keeps test processes running side by side apart; within one process the names
  // are reused, so runs must follow one another.
  const std::string base = "/tmp/quorvan-cli-" + std::to_string(::getpid());
  const std::string line = command + " </dev/null >" + base + ".out 2>" + base + ".err";
  const int raw = std::system(line.c_str());
  // system() gives a wait status, not the exit code: on Linux exit code 2 arrives as 512 and
  // WEXITSTATUS turns it back into 2. Both files are read here, before they are removed below.
  Finished f{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(base + ".out"),
             readAll(base + ".err")};
  std::filesystem::remove(base + ".out");
  std::filesystem::remove(base + ".err");
  return f;
}

// Owns a temporary configuration root and deletes it with the object, so it must outlive the
// program started on it. The name holds only the process id: two objects alive at once in one
// process would share the directory.
class ConfigDirectory {
 public:
  ConfigDirectory() {
    root_ = std::filesystem::temp_directory_path() /
            ("quorvan-e2e-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "quorvan");
  }
  ~ConfigDirectory() { std::filesystem::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // program starts; a second call replaces it.
  void write(const std::string& text) const { std::ofstream(file()) << text; }
  std::string file() const { return (root_ / "quorvan" / "quorvan.conf").string(); }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

TEST(EndToEndCommandLine, ShortOptionsPrintHelpAndVersion) {
  const Finished help = runWithoutTerminal(quoted(QUORVAN_BINARY) + " -h");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: quorvan"), std::string::npos) << help.out;
  const Finished version = runWithoutTerminal(quoted(QUORVAN_BINARY) + " -V");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("quorvan ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos)
      << version.out;
}

// A mistake on the command line is one line and a hint on standard error, status 2, and
// nothing on standard output; the terminal is never touched.
TEST(EndToEndCommandLine, AMistakeIsOneLineAndAHint) {
  struct Case {
    const char* arguments;
    const char* errors;
  };
  const Case cases[] = {
      {"--bogus", "quorvan: unknown option '--bogus'\nTry 'quorvan --help'.\n"},
      {"--export-adif a b", "quorvan: extra argument 'b'\nTry 'quorvan --help'.\n"},
      {"--com1", "quorvan: option '--com1' needs a value\nTry 'quorvan --help'.\n"},
  };
  for (const Case& c : cases) {
    const Finished f = runWithoutTerminal(quoted(QUORVAN_BINARY) + " " + c.arguments);
    EXPECT_EQ(f.status, 2) << c.arguments;
    EXPECT_EQ(f.err, c.errors);
    EXPECT_EQ(f.out, "") << c.arguments;
  }
}

TEST(EndToEndCommandLine, ListPortsPrintsTheListingAndEndsWithStatusZero) {
  const Finished f = runWithoutTerminal(quoted(QUORVAN_BINARY) + " --list-ports");
  EXPECT_EQ(f.status, 0);
  // Either opening is accepted because the test machine may have no serial port; rfind from
  // position 0 matches only at the start.
  const bool listing = f.out.rfind("Serial ports (give one to --com1 or --com2):\n", 0) == 0 ||
                       f.out.rfind("No serial ports found", 0) == 0;
  EXPECT_TRUE(listing) << f.out;
  EXPECT_EQ(f.err, "");
}

TEST(EndToEndCommandLine, AMistakeInTheSettingsEndsBeforeTheTerminalIsTouched) {
  ConfigDirectory config;
  config.write("# shack\ncom1 = /dev/ttyUSB0\nhandshake = sometimes\n");
  const Finished f =
      runWithoutTerminal("XDG_CONFIG_HOME=" + quoted(config.root()) + " " + quoted(QUORVAN_BINARY));
  EXPECT_EQ(f.status, 2);
  EXPECT_EQ(f.err, "quorvan: " + config.file() +
                       ":3: handshake must be rtscts or none, not 'sometimes'\n");
  EXPECT_EQ(f.out, "") << "nothing for a terminal was written";
}

TEST(EndToEndCommandLine, TheSettingsFileChoosesThePortAndTheCommandLineWins) {
  RadioLine fromFile;
  RadioLine fromCommandLine;
  ConfigDirectory config;
  // Both settings name the same line, so in the second run only --com2 can lead port 2 to the
  // other one.
  config.write("com1 = " + fromFile.slavePath() + "\ncom2 = " + fromFile.slavePath() + "\n");
  {
    // The inner scope destroys this terminal before the second one is started on the same
    // settings.
    TmuxTerminal term({"/usr/bin/env", "XDG_CONFIG_HOME=" + config.root(), QUORVAN_BINARY});
    term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
    term.sendText("1");
    EXPECT_EQ(fromFile.receive(10s, "FL;PT;FS;IF;"), "AI1;AI1;PT;FL;MX;LK;FS;IF;FL;PT;FS;IF;");
    term.sendText("q");
  }
  TmuxTerminal term({"/usr/bin/env", "XDG_CONFIG_HOME=" + config.root(), QUORVAN_BINARY, "--com2",
                     fromCommandLine.slavePath()});
  term.waitFor([](const TermScreen& t) { return t.text(22, 4, 5) == "Which"; });
  term.sendText("2");
  EXPECT_EQ(fromCommandLine.receive(10s, "FL;PT;FS;IF;"), "AI1;AI1;PT;FL;MX;LK;FS;IF;FL;PT;FS;IF;");
  EXPECT_EQ(fromFile.receive(200ms), "");
  term.sendText("q");
}

}  // namespace
}  // namespace quorvan::e2e
