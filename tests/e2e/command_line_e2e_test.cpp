// The real binary's command line: short options, and the settings file read before the
// terminal is touched (a mistake in it ends the program with status 2 and a message naming the
// file and line, in a short message and bounded memory however long the line; good settings
// choose the port the program opens); the shared ports' clash told at start wherever each was
// given, also by --probe; a terminal type that cannot place the cursor refused in one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "free_port.hpp"
#include "support/pty_pair.hpp"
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

// A file named on the command line is shown in a message with its control characters as codes:
// printed raw, an escape sequence in the name would clear the message away.
TEST(EndToEndCommandLine, AFileNameIsShownWithItsControlCharactersAsCodes) {
  struct Case {
    std::string arguments;
    std::string errors;
  };
  const Case cases[] = {
      {"--trace \"$(printf '/no/such/folder/\\033[2Jtrace')\"",
       "quorvan: cannot write the trace /no/such/folder/\\x1B[2Jtrace: No such file or "
       "directory\n"},
      {"--export-adif \"$(printf '/no/such/\\033[2Jlogbook')\"",
       "quorvan: cannot read the logbook: /no/such/\\x1B[2Jlogbook: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const Finished f =
        runWithoutTerminal("TERM=xterm-256color " + quoted(QUORVAN_BINARY) + " " + c.arguments);
    EXPECT_EQ(f.status, 1) << c.arguments;
    EXPECT_EQ(f.err, c.errors);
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

// The shared ports each need a port of their own: the same port twice (on addresses that
// meet) is a mistake told at start, with status 2, one line, and nothing listened on, whether
// the command line, the settings file or both gave them; --probe checks them as the program
// does.
TEST(EndToEndCommandLine, TheSharedPortsOnOnePortAreAMistakeAtStart) {
  struct Case {
    const char* name;
    std::string arguments;
    std::string settings;
    std::string error;  // FILE: the settings file's path
  };
  const Case cases[] = {
      {"options", "--share 4532 --share-xmlrpc 4532", "",
       "quorvan: --share 127.0.0.1:4532 and --share-xmlrpc 127.0.0.1:4532 would listen on the "
       "same port: give each a port of its own\n"},
      {"settings", "", "share = 4532\nshare-xmlrpc = 127.0.0.1:4532\n",
       "quorvan: share = 127.0.0.1:4532 (FILE:1) and share-xmlrpc = 127.0.0.1:4532 (FILE:2) would "
       "listen on the same port: give each a port of its own\n"},
      {"a mix", "--share 0.0.0.0:4532", "share-xmlrpc = 4532\n",
       "quorvan: --share 0.0.0.0:4532 and share-xmlrpc = 127.0.0.1:4532 (FILE:1) would listen on "
       "the same port (0.0.0.0 takes port 4532 on every IPv4 address): give each a port of its "
       "own\n"},
      {"probe with the settings", "--probe --simulator", "share = 4532\nshare-xmlrpc = 4532\n",
       "quorvan: share = 127.0.0.1:4532 (FILE:1) and share-xmlrpc = 127.0.0.1:4532 (FILE:2) would "
       "listen on the same port: give each a port of its own\n"},
  };
  for (const Case& c : cases) {
    ConfigDirectory config;
    config.write(c.settings);
    std::string error = c.error;
    for (std::size_t at; (at = error.find("FILE")) != std::string::npos;) {
      error.replace(at, 4, config.file());
    }
    const Finished f = runWithoutTerminal("XDG_CONFIG_HOME=" + quoted(config.root()) + " " +
                                          quoted(QUORVAN_BINARY) + " " + c.arguments);
    EXPECT_EQ(f.status, 2) << c.name;
    EXPECT_EQ(f.err, error) << c.name;
    EXPECT_EQ(f.out, "") << c.name;
  }
}

// One run of the program with standard input and output that are no terminal, and the most
// memory it held: its peak resident size as the kernel counts it, which for a process started
// by fork() and exec() is also at least what the forking process held at the fork, so that the
// test itself must hold little then.
struct Measured {
  int status = -1;
  std::string err;
  long peakKib = 0;
};

Measured runMeasured(const std::string& binary, const std::string& configRoot) {
  const std::string errFile =
      (std::filesystem::temp_directory_path() / ("quorvan-measured-" + std::to_string(::getpid())))
          .string();
  const std::string xdg = "XDG_CONFIG_HOME=" + configRoot;
  std::vector<char*> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("XDG_CONFIG_HOME=")) environment.push_back(*e);
  }
  environment.push_back(const_cast<char*>(xdg.c_str()));
  environment.push_back(nullptr);
  char* const args[] = {const_cast<char*>(binary.c_str()), nullptr};
  Measured m;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(args[0], args, environment.data());
    ::_exit(127);
  }
  if (pid > 0) {
    int raw = 0;
    rusage usage{};
    ::wait4(pid, &raw, 0, &usage);
    m.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    m.peakKib = usage.ru_maxrss;
  }
  m.err = readAll(errFile);
  std::filesystem::remove(errFile);
  return m;
}

// A settings file of one line of 26.7 MB: the message is one short line, and the program holds
// no more memory than for a file of one short wrong line (the line is read in pieces, not
// whole). The file is written a piece at a time, so that the test holds little at the fork.
TEST(EndToEndCommandLine, ASettingsLineOfMegabytesTakesNeitherALongMessageNorItsMemory) {
  ConfigDirectory config;
  config.write("com1 = /dev/ttyUSB0\n" + std::string(80, 'a') + "\n");
  const Measured small = runMeasured(QUORVAN_BINARY, config.root());
  ASSERT_EQ(small.status, 2) << small.err;

  const std::size_t bytes = 26'700'000;
  {
    std::ofstream file(config.file(), std::ios::binary);
    file << "com1 = /dev/ttyUSB0\n";
    const std::string piece(100'000, 'a');
    for (std::size_t written = 0; written < bytes; written += piece.size()) file << piece;
    file << "\n";
  }
  const Measured large = runMeasured(QUORVAN_BINARY, config.root());
  EXPECT_EQ(large.status, 2);
  EXPECT_EQ(large.err, "quorvan: " + config.file() + ":2: the line is " + std::to_string(bytes) +
                           " bytes long, longer than any setting (8192 bytes before a comment at "
                           "most): '" +
                           std::string(80, 'a') + "'...\n");
  EXPECT_LT(large.peakKib, small.peakKib + 8 * 1024)
      << "peak memory " << large.peakKib << " KiB, with a short line " << small.peakKib << " KiB";
}

// A terminal type that cannot place the cursor (dumb), none at all, or one terminfo lacks: one
// line says so, and not a byte more reaches the terminal (no escape sequence, no panel, not the
// shared port's warning: nothing has started).
TEST(EndToEndCommandLine, ATerminalThatCannotPlaceTheCursorIsRefusedInOneLine) {
  struct Case {
    const char* environment;
    std::string line;
  };
  const Case cases[] = {
      {"TERM=dumb",
       "quorvan: the terminal type 'dumb' (TERM) cannot place the cursor, which the panel needs; "
       "run QUORVAN in a terminal that can, such as xterm (TERM=xterm-256color)"},
      {"-u TERM",
       "quorvan: TERM is not set, so the terminal's type is unknown; set TERM to your terminal's "
       "type, such as xterm-256color"},
      {"TERM=no-such-terminal",
       "quorvan: the terminal type 'no-such-terminal' (TERM) is not in this system's terminfo; set "
       "TERM to your terminal's type, such as xterm-256color (Debian's ncurses-term has more "
       "types)"},
  };
  for (const Case& c : cases) {
    testing_support::PtyPair terminal;
    const std::string tty = quoted(terminal.slavePath());
    const std::string command = "timeout 20 env " + std::string(c.environment) + " " +
                                quoted(QUORVAN_BINARY) +
                                " --simulator --share 0.0.0.0:" + std::to_string(freePort()) +
                                " <" + tty + " >" + tty + " 2>" + tty;
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.environment;
    const std::string shown = terminal.readUntil(
        [](const std::string& got) { return got.find('\n') != std::string::npos; }, 2000ms);
    EXPECT_EQ(shown + terminal.readUntil([](const std::string&) { return false; }, 200ms),
              c.line + "\r\n")
        << c.environment;
  }
}

}  // namespace
}  // namespace quorvan::e2e
