/*
 * Runs a program in its own tmux server and reads its screen back as a grid of characters and
 * colours that tests query by row and column. Keys go in through tmux; waitFor() captures the pane
 * repeatedly, and parseCapture() turns each capture's escape sequences into cells until the
 * caller's predicate holds. A pseudo-terminal plays the radio's end of the serial line, and a
 * child process with piped input and output can take its place. Constructors start these resources
 * and destructors end them, so a test that stops early still cleans up.
 */
#include "terminal_harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "command_output.hpp"

namespace quorvan::e2e {

namespace {

// The terminal's colour numbers back to the program's (the two differ in the order of blue/red
// and cyan/brown).
int programColourOf(int ansi) {
  // The two orders differ by swapping bits 0 and 2: terminal red 1 becomes 4, and bright blue 12
  // becomes 9.
  static constexpr std::array<int, 16> kAnsiToProgram = {0, 4,  2,  6,  1, 5,  3,  7,
                                                         8, 12, 10, 14, 9, 13, 11, 15};
  // Numbers beyond the sixteen basic colours pass through unchanged.
  if (ansi < 0 || ansi > 15) return ansi;
  return kAnsiToProgram[static_cast<std::size_t>(ansi)];
}

// The lead byte's high bits give the length: 0xE2, which starts "►", gives 3. A stray continuation
// byte counts as 1, so the parser always moves forward.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// The state that escape sequences build up while a capture is read; -1 stands for the terminal's
// default colour.
struct Attributes {
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
};

// Takes the text between "ESC[" and "m" and applies its codes from left to right: "1;31" sets bold
// and colour 4. Codes not listed here change nothing.
void applySgr(Attributes& a, const std::string& params) {
  std::vector<int> p;
  std::stringstream ss(params);
  std::string item;
  while (std::getline(ss, item, ';')) p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
  // A sequence without parameters means reset, the same as 0.
  if (p.empty()) p.push_back(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      a = {};
    } else if (v == 1) {
      a.bold = true;
    } else if (v == 22) {
      a.bold = false;
    } else if (v == 5) {
      a.blink = true;
    } else if (v == 25) {
      a.blink = false;
    } else if (v >= 30 && v <= 37) {
      a.fg = programColourOf(v - 30);
    } else if (v == 39) {
      a.fg = -1;
    } else if (v >= 40 && v <= 47) {
      a.bg = programColourOf(v - 40);
    } else if (v == 49) {
      a.bg = -1;
    } else if (v >= 90 && v <= 97) {
      a.fg = programColourOf(v - 90 + 8);
    } else if (v >= 100 && v <= 107) {
      a.bg = programColourOf(v - 100 + 8);
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? a.fg : a.bg) = programColourOf(p[i + 2]);
      // Skips the 5 and the colour number, which would otherwise be read as codes of their own;
      // the 5 would switch blinking on.
      i += 2;
    }
  }
}

}  // namespace

// Outside the grid this gives a shared default cell instead of failing, so a predicate may ask for
// any position. A reference to a real cell lasts only as long as the screen does.
const TermCell& TermScreen::at(int row, int col) const {
  static const TermCell kBlank;
  if (row < 1 || row > static_cast<int>(rows_.size())) return kBlank;
  const auto& r = rows_[static_cast<std::size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(r.size())) return kBlank;
  return r[static_cast<std::size_t>(col - 1)];
}

// Width counts cells, not bytes: the result is longer than `width` when a cell holds a multi-byte
// character.
std::string TermScreen::text(int row, int col, int width) const {
  std::string out;
  for (int c = col; c < col + width; ++c) out += at(row, c).ch;
  return out;
}

// Returns a string rather than a bool so that a failed EXPECT_EQ against "ok" names the first
// wrong cell, as in "(12,5) is 7 on 0".
std::string TermScreen::colours(int row, int col, int width, int fg, int bg, bool blink) const {
  for (int c = col; c < col + width; ++c) {
    const TermCell& cell = at(row, c);
    if (cell.fg != fg || cell.bg != bg || cell.blink != blink) {
      return "(" + std::to_string(row) + "," + std::to_string(c) + ") is " +
             std::to_string(cell.fg) + " on " + std::to_string(cell.bg) +
             (cell.blink ? " blinking" : "");
    }
  }
  return "ok";
}

// The bar makes trailing blanks visible in a failure message.
std::string TermScreen::dump() const {
  std::string out;
  for (std::size_t r = 0; r < rows_.size(); ++r) out += text(static_cast<int>(r + 1)) + "|\n";
  return out;
}

// Attributes carry over from cell to cell and across line ends; only another colour sequence
// changes them.
TermScreen parseCapture(const std::string& capture) {
  std::vector<std::vector<TermCell>> rows;
  Attributes attrs;
  std::vector<TermCell> row;
  for (std::size_t i = 0; i < capture.size();) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < capture.size() && !(capture[j] >= 0x40 && capture[j] <= 0x7E)) ++j;
      // Sequences with another final letter are skipped without effect. One cut off at the end of
      // the capture leaves j at the end, which stops the loop.
      if (j < capture.size() && capture[j] == 'm')
        applySgr(attrs, capture.substr(i + 2, j - i - 2));
      i = j + 1;
    } else {
      const std::size_t len = utf8Length(c);
      TermCell cell;
      cell.ch = capture.substr(i, len);
      // Bold lifts the colours 0 to 7 to their bright forms, 4 to 12 for example. Doing it per
      // cell makes the order of the bold and colour codes irrelevant and lets code 22 undo it.
      cell.fg = attrs.fg >= 0 && attrs.fg < 8 && attrs.bold ? attrs.fg + 8 : attrs.fg;
      cell.bg = attrs.bg;
      cell.blink = attrs.blink;
      row.push_back(cell);
      i += len;
    }
  }
  if (!row.empty()) rows.push_back(std::move(row));
  // Every screen becomes 25 rows of 80 cells, whatever the terminal's size: an 80x24 one gets a
  // default row 25.
  for (auto& r : rows) r.resize(80);
  rows.resize(25, std::vector<TermCell>(80));
  return TermScreen(std::move(rows));
}

// Inside single quotes the shell leaves everything alone except the quote itself, which has to be
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

TmuxTerminal::TmuxTerminal(const std::vector<std::string>& command,
                           const std::string& workingDirectory, TerminalSize size) {
  if (commandOutput("tmux -V 2>/dev/null").rfind("tmux ", 0) != 0) {
    throw std::runtime_error("tmux is not installed; the end-to-end tests run the program in it");
  }
  static int counter = 0;
  // Process number and counter give each terminal its own server, so test processes running side
  // by side and several terminals in one test do not meet.
  socket_ = "quorvan-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // The user's own settings file must not reach the program under test: it gets an empty
  // settings folder (a test that wants settings names its own after this).
  static const std::string noSettings = [] {
    const std::string folder = "/tmp/quorvan-e2e-no-settings-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
  }();
  // Terminal type and locale are fixed so that the picture does not depend on the machine. The
  // words are quoted here, and the whole line once more below, because two shells read it in turn.
  std::string cmd =
      "env TERM=tmux-256color LC_ALL=C.UTF-8 LANG=C.UTF-8 XDG_CONFIG_HOME=" + quoted(noSettings);
  for (const auto& part : command) cmd += " " + quoted(part);
  const std::string directory = workingDirectory.empty() ? "" : " -c " + quoted(workingDirectory);
  // The user's tmux settings are kept out, and the status line is off so that it takes no row.
  // With remain-on-exit the pane outlives its program, which paneDead() and the last captures rely
  // on.
  tmux("-f /dev/null new-session -d -x " + std::to_string(size.cols) + " -y " +
       std::to_string(size.rows) + " -s main" + directory + " " + quoted(cmd) +
       " \\; set-option -g status off \\; set-option -g remain-on-exit on");
}

TmuxTerminal::~TmuxTerminal() {
  tmux("kill-server");
}

std::string TmuxTerminal::tmux(const std::string& args) const {
  return commandOutput("LC_ALL=C.UTF-8 tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

// tmux looks the name up, so "Up" or "M-s" presses that key.
void TmuxTerminal::sendKey(const std::string& key) {
  tmux("send-keys -t main " + quoted(key));
}

// With -l the text is typed literally: "Enter" would arrive as five letters.
void TmuxTerminal::sendText(const std::string& text) {
  tmux("send-keys -t main -l " + quoted(text));
}

// -e keeps the colour sequences that the parser needs, and -N keeps trailing blanks.
TermScreen TmuxTerminal::capture() const {
  return parseCapture(tmux("capture-pane -p -e -N -t main"));
}

// Looks at least once, then every 50 ms. A timeout is not an error here: the last screen comes
// back and the caller must check it.
TermScreen TmuxTerminal::waitFor(const std::function<bool(const TermScreen&)>& pred,
                                 std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  TermScreen screen = capture();
  while (!pred(screen) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    screen = capture();
  }
  return screen;
}

bool TmuxTerminal::paneDead() const {
  return tmux("display-message -p -t main '#{pane_dead}'").rfind("1", 0) == 0;
}

// The pane's own process may be a shell or another wrapper, so its descendants are searched too.
// Returns -1 if none of them runs `binary`.
int TmuxTerminal::programPid(const std::string& binary) const {
  // The executables compared by their real paths, as /proc shows them.
  const auto realPath = [](const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
  };
  const std::string wanted = realPath(binary);
  std::vector<int> candidates{std::atoi(tmux("display-message -p -t main '#{pane_pid}'").c_str())};
  while (!candidates.empty()) {
    const int pid = candidates.back();
    candidates.pop_back();
    // Empty output from tmux turns into 0, which is no process to look at.
    if (pid <= 0) continue;
    const std::string proc = "/proc/" + std::to_string(pid);
    if (!wanted.empty() && realPath(proc + "/exe") == wanted) return pid;
    std::ifstream children(proc + "/task/" + std::to_string(pid) + "/children");
    for (int child; children >> child;) candidates.push_back(child);
  }
  return -1;
}

void TmuxTerminal::close() {
  tmux("kill-server");
}

void TmuxTerminal::resize(TerminalSize size) {
  tmux("resize-window -t main -x " + std::to_string(size.cols) + " -y " +
       std::to_string(size.rows));
}

// Both ends must go for the line to drop. The -1 keeps the destructor from closing a number that
// may by then belong to another file.
void RadioLine::hangUp() {
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
  slaveKeeper_ = -1;
  pty_.closeMaster();
}

RadioLine::RadioLine() {
  // Holding the slave open keeps the line up while the program closes and reopens it.
  slaveKeeper_ = ::open(pty_.slavePath().c_str(), O_RDWR | O_NOCTTY);
  // Raw mode stops the line from echoing what the test sends, which would otherwise come back
  // through receive() as if the program had sent it.
  termios t{};
  ::tcgetattr(slaveKeeper_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slaveKeeper_, TCSANOW, &t);
}

RadioLine::~RadioLine() {
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
}

std::string RadioLine::receive(std::chrono::milliseconds within, const std::string& until) {
  // Without `until`, everything that comes within the time.
  return pty_.readUntil(
      [&](const std::string& got) {
        return !until.empty() && got.find(until) != std::string::npos;
      },
      within);
}

// argv[0] must be a path, since execv does not search PATH. If it cannot be run, the child exits
// with 127 and readLine() returns an empty string.
BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
  int fds[2];
  int input[2];
  if (::pipe(fds) != 0 || ::pipe(input) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(input[0], STDIN_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::close(input[0]);
    ::close(input[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  ::close(input[0]);
  // The child's ends are closed on this side, so reading reports the end of output once the child
  // is gone.
  stdout_ = fds[0];
  stdin_ = input[1];
}

// The text goes out as it is, so a command needs its own line end.
void BackgroundProcess::writeInput(const std::string& text) {
  [[maybe_unused]] const ssize_t n = ::write(stdin_, text.data(), text.size());
}

BackgroundProcess::~BackgroundProcess() {
  // A failed fork leaves -1, and kill() with -1 would signal every process it may reach.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (stdout_ >= 0) ::close(stdout_);
  if (stdin_ >= 0) ::close(stdin_);
}

// Returns the line without its line end, or an empty string on timeout or end of output; an empty
// line looks the same.
std::string BackgroundProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (buffered_.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{stdout_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // go on.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(stdout_, buf, sizeof buf);
    if (n <= 0) return {};
    buffered_.append(buf, static_cast<std::size_t>(n));
  }
  // One read may bring several lines; what follows the first line end stays buffered for the next
  // call.
  const std::size_t nl = buffered_.find('\n');
  std::string line = buffered_.substr(0, nl);
  buffered_.erase(0, nl + 1);
  return line;
}

}  // namespace quorvan::e2e
