// The last line of defence for the terminal: when the program dies without unwinding (a fatal
// signal, std::terminate, exit() from deep inside), write a reset sequence prepared in advance
// and put back the terminal modes saved at start. Everything the rescue does is safe inside a
// signal handler. The console arms it once curses is set up and disarms it after a clean end.
#pragma once

#include <termios.h>

#include <string_view>

namespace quorvan {

// fd: the terminal; original: its modes before the program changed them; resetSequence: bytes
// that show the cursor, reset attributes and leave the alternate screen (kept to 255 bytes).
void armTerminalRescue(int fd, const termios& original, std::string_view resetSequence);
void disarmTerminalRescue();

// Restores the terminal now if armed (async-signal-safe), and disarms.
void rescueTerminal() noexcept;

}  // namespace quorvan
