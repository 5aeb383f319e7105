// End-to-end harness: runs a real binary in a real terminal (a private tmux server, 80x25 unless
// a test asks for another size, 256 colours, UTF-8) and reads the terminal back cell by cell,
// characters and colours. The radio side is a pseudo-terminal the test holds (RadioLine) or the
// standalone simulator.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/pty_pair.hpp"

namespace quorvan::e2e {

using namespace std::chrono_literals;

// A cell as the terminal shows it. Colours are the program's own numbers (0 black, 1 blue,
// 3 cyan, 4 red, ... 15 bright white), converted back from the terminal's; -1 is the default.
struct TermCell {
  std::string ch = " ";  // UTF-8
  int fg = -1;
  int bg = -1;
  bool blink = false;
};

class TermScreen {
 public:
  TermScreen() = default;
  explicit TermScreen(std::vector<std::vector<TermCell>> rows) : rows_(std::move(rows)) {}
  // 1-based; a cell outside what was captured is a default blank.
  const TermCell& at(int row, int col) const;
  // The characters of a run of cells, as UTF-8.
  std::string text(int row, int col = 1, int width = 80) const;
  // "ok", or where the run's colours differ.
  std::string colours(int row, int col, int width, int fg, int bg, bool blink = false) const;
  std::string dump() const;

 private:
  std::vector<std::vector<TermCell>> rows_;
};

// Parses tmux's "capture-pane -p -e -N" output.
TermScreen parseCapture(const std::string& capture);

struct TerminalSize {
  int cols = 80;
  int rows = 25;
};

class TmuxTerminal {
 public:
  // Starts command (argv) in a new terminal of the given size, in the given working directory
  // (or the test's own when empty).
  explicit TmuxTerminal(const std::vector<std::string>& command,
                        const std::string& workingDirectory = "", TerminalSize size = {});
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // Keys by tmux name ("F10", "Enter", "Escape", "PageDown") or literal text with literal=true.
  void sendKey(const std::string& key);
  void sendText(const std::string& text);
  TermScreen capture() const;
  // Polls the screen until pred holds; returns the last screen seen (check pred again).
  TermScreen waitFor(const std::function<bool(const TermScreen&)>& pred,
                     std::chrono::milliseconds timeout = 10s) const;
  bool paneDead() const;
  // The process id of the running program whose executable is `binary`: the pane's own
  // process or one started below it (tmux may start the command through a shell).
  int programPid(const std::string& binary) const;
  // Closes the terminal as a closed window does: the program gets its hang-up.
  void close();
  // Gives the terminal a new size, as a user dragging the window's corner does.
  void resize(TerminalSize size);

 private:
  std::string tmux(const std::string& args) const;
  std::string socket_;
};

// A pseudo-terminal standing in for the radio: the program opens slavePath(); the test reads
// what the radio receives and writes the radio's answers.
class RadioLine {
 public:
  RadioLine();
  ~RadioLine();
  RadioLine(const RadioLine&) = delete;
  RadioLine& operator=(const RadioLine&) = delete;

  const std::string& slavePath() const { return pty_.slavePath(); }
  // Reads what arrives within the given time (returns early once `until` has been seen, if set).
  std::string receive(std::chrono::milliseconds within, const std::string& until = "");
  void send(const std::string& text) { pty_.writeToSlave(text); }
  // The radio's end goes away, as an unplugged adapter does: the program's side hangs up.
  void hangUp();

 private:
  testing_support::PtyPair pty_;
  int slaveKeeper_ = -1;
};

// Runs a process in the background and reads its stdout's first line (the simulator's path).
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;
  std::string readLine(std::chrono::milliseconds timeout = 10s);
  // Writes to the process's standard input.
  void writeInput(const std::string& text);

 private:
  int pid_ = -1;
  int stdout_ = -1;
  int stdin_ = -1;
  std::string buffered_;
};

// Shell-quotes one argument.
std::string quoted(const std::string& arg);

}  // namespace quorvan::e2e
