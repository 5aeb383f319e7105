// The platform: what the program needs from the machine it runs on, one small interface per
// service, and the Platform that hands them out.
//   Console      console.hpp       shows the screen, sounds the bell
//   KeyInput     key_input.hpp     the keys typed
//   SerialPort   serial_port.hpp   the serial port to the radio and its modem lines
//   TextFiles    text_files.hpp    sequential text files by name
//   ClientLinks  client_links.hpp  the clients of the shared radio ports
//   Waiter       waiter.hpp        the one wait, for keys, the radio, the clients or a time
//   Clocks       clocks.hpp        the monotonic clock for pauses, the wall-clock date and time
//   Shell        shell.hpp         the user's command shell, handed the terminal
// The Linux platform is src/linux, wired from the rooms beside the program's floors (terminal,
// serial, network, files, clock); the tests run on fakes. Nothing outside those rooms touches a
// terminal, a device, a file or the system clock directly.
#pragma once

#include "platform/client_links.hpp"
#include "platform/clocks.hpp"
#include "platform/console.hpp"
#include "platform/key_input.hpp"
#include "platform/serial_port.hpp"
#include "platform/shell.hpp"
#include "platform/text_files.hpp"
#include "platform/waiter.hpp"

namespace quorvan {

// The services of one machine. The program's code takes the ones it uses: the Context hands
// them out.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual Console& console() = 0;
  virtual KeyInput& keys() = 0;
  virtual SerialPort& serial() = 0;
  // A platform without files (a benchmark) keeps this default, on which every file fails to
  // open as a drive that is not ready.
  virtual TextFiles& files() {
    static NoTextFiles none;
    return none;
  }
  // None when the program does not share the radio.
  virtual ClientLinks* clients() { return nullptr; }
  virtual Waiter& waiter() = 0;
  virtual Clocks& clocks() = 0;
  virtual Shell& shell() = 0;
};

}  // namespace quorvan
