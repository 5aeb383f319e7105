// What the terminal receives: the bytes the real console (ncurses) sends to a pseudo-terminal
// for the whole MainDisplay, and then for a change of one digit of the VFO A frequency, the
// commonest repaint of all (a tuning step). At 4800 baud the radio is slower still, but a
// terminal over a serial line or a slow network link pays for every byte. The time it shows is
// mostly the wait for the line to go quiet; the figures are the byte counts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "idle_platform.hpp"
#include "link/process_answer.hpp"
#include "protocol/answer_assembly.hpp"
#include "terminal/terminal_console.hpp"

namespace {

using namespace quorvan;
using quorvan::bench::IdlePlatform;

// A pseudo-terminal standing in for the user's terminal: the console writes to the slave end,
// the master end counts what arrives.
class CountingTerminal {
 public:
  CountingTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    winsize size{};
    size.ws_col = Screen::kCols;
    size.ws_row = Screen::kRows;
    ::ioctl(master_, TIOCSWINSZ, &size);
    slave_ = std::fopen(::ptsname(master_), "r+");
    if (slave_ == nullptr) throw std::runtime_error("cannot open the pseudo-terminal's slave");
  }
  ~CountingTerminal() {
    std::fclose(slave_);
    ::close(master_);
  }
  CountingTerminal(const CountingTerminal&) = delete;
  CountingTerminal& operator=(const CountingTerminal&) = delete;

  std::FILE* slave() const { return slave_; }

  // Everything sent since the last call: read until the line has been quiet for a moment.
  std::string received() {
    std::string bytes;
    pollfd pfd{master_, POLLIN, 0};
    char buffer[4096];
    while (::poll(&pfd, 1, 100) > 0) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  std::FILE* slave_ = nullptr;
};

// The MainDisplay as the program shows it once the radio has answered a poll: the panel above,
// the first page of key help below.
Screen mainDisplayWithAnswers() {
  IdlePlatform platform;
  Context ctx(platform);
  drawMainDisplay(ctx.screen(), "10   HZ");
  showHelpPage1(ctx.screen());
  for (char c : std::string("IF00014195000     +000000000020000080;FL007009;PT06;FS0;")) {
    if (takeCharacter(ctx.state().reception, c)) processAnswer(ctx);
  }
  return ctx.screen();
}

// The last digit of VFO A's " 14.195.00" (row 4, columns 48-57) steps by 10 Hz.
Screen afterOneDigitChange(Screen screen) {
  const Cell digit = screen.at(4, 57);
  screen.writeAt(4, 57, digit.fg + (digit.blink ? 16 : 0), digit.bg, "1");
  return screen;
}

void BM_TerminalBytes(benchmark::State& state) {
  std::setlocale(LC_ALL, "C.UTF-8");
  // Curses would take the size from these over the terminal's own.
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  CountingTerminal terminal;
  std::size_t wholeScreen = 0;
  std::size_t oneDigit = 0;
  for (auto _ : state) {
    TerminalConsole console(terminal.slave(), terminal.slave(), true, "xterm-256color");
    if (!console.fits()) {
      state.SkipWithError("the pseudo-terminal is smaller than the screen");
      return;
    }
    terminal.received();  // curses' start-up sequences
    const Screen before = mainDisplayWithAnswers();
    console.draw(before);
    wholeScreen = terminal.received().size();
    console.draw(afterOneDigitChange(before));
    oneDigit = terminal.received().size();
  }
  state.counters["main_display_bytes"] = static_cast<double>(wholeScreen);
  state.counters["one_digit_bytes"] = static_cast<double>(oneDigit);
  // The counters are rounded to three figures when printed; the label has the exact counts.
  state.SetLabel("main display " + std::to_string(wholeScreen) + " bytes, one digit " +
                 std::to_string(oneDigit) + " bytes (xterm-256color, UTF-8)");
}
BENCHMARK(BM_TerminalBytes)->Iterations(1);

}  // namespace
