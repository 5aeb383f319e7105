// src/linux, the Linux platform: the Platform (this file), wired from the rooms beside it, the
// one wait in poll() over all of its sources (event_waiter), and the signals it wakes on
// (signals).
//
// The Platform on Linux: the ncursesw console on the controlling terminal, the keyboard read raw
// from standard input, the serial port (a device or a port on the network) with its bytes traced
// when a trace runs, the shared radio port's TCP clients (when the radio is shared), text files
// in the current directory, waits in poll(), the system clocks, the shell and the bell. Built
// from the rooms beside it (terminal, serial, network, files, clock); this class only wires
// them together, and is itself the console, the keys and the shell, which the terminal's parts
// serve together with the waits. While the terminal is too small to show the panel, the panel
// takes no key: what is typed is thrown away (Ctrl-C still ends the program), and the radio and
// the clients are served as ever.
#pragma once

#include <memory>

#include "clock/system_clocks.hpp"
#include "files/posix_text_files.hpp"
#include "linux/event_waiter.hpp"
#include "linux/signals.hpp"
#include "network/tcp_client_links.hpp"
#include "platform/platform.hpp"
#include "serial/radio_port.hpp"
#include "serial/serial_settings.hpp"
#include "serial/traced_serial_port.hpp"
#include "terminal/keyboard.hpp"
#include "terminal/terminal_console.hpp"
#include "trace/byte_trace.hpp"

namespace quorvan {

class LinuxPlatform : public Platform, private Console, private KeyInput, private Shell {
 public:
  // Adopts the user's locale, takes over the terminal on standard input and output, and sets
  // up the signal handling. Throws std::runtime_error when standard output is not a terminal.
  // clients: the shared radio port's listener, made before the terminal is taken over; none
  // when the radio is not shared. trace: where the radio's bytes are traced (none: nowhere).
  explicit LinuxPlatform(SerialSettings serial, std::unique_ptr<TcpClientLinks> clients = {},
                         ByteTrace* trace = nullptr);
  ~LinuxPlatform() override = default;
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Console& console() override { return *this; }
  KeyInput& keys() override { return *this; }
  SerialPort& serial() override { return serial_; }
  TextFiles& files() override { return files_; }
  ClientLinks* clients() override { return clients_.get(); }
  Waiter& waiter() override { return waiter_; }
  Clocks& clocks() override { return clocks_; }
  Shell& shell() override { return *this; }

 private:
  // The console: signals that came are acted on before the screen is drawn.
  void present(const Screen& screen) override;
  void setShortConsolePicture(ShortConsolePicture picture) override {
    console_.setShortPicture(picture);
  }
  void beep() override;
  // The keys: none while the panel is hidden.
  std::optional<KeyCode> readKey() override;
  // The shell, handed the terminal under the program's last picture.
  void run() override;

  // The terminal is too small to show the panel: its notice stands instead.
  bool panelHidden() const { return !console_.fits(); }
  void adoptNewSize();

  bool unicode_;          // set first: the locale decides how characters are shown and read
  SignalEvents signals_;  // before the console, so curses leaves these signals alone
  TerminalConsole console_;
  Keyboard keyboard_;
  RadioPort port_;
  TracedSerialPort serial_;  // the port, its bytes traced
  std::unique_ptr<TcpClientLinks> clients_;
  EventWaiter waiter_;
  PosixTextFiles files_;  // in the current directory
  SystemClocks clocks_;
};

}  // namespace quorvan
