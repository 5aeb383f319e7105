// The program's waits: one poll() on the keyboard, the serial port, the clients of the shared
// radio port and the signal pipe, bounded by the caller's time-out and by the keyboard's
// pending-ESC deadline. Nothing spins: an idle
// wait sleeps in the kernel. Termination signals become TerminationRequest; a change of terminal
// size is passed to the resize action (the console repaints) and the wait goes on.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "context/platform.hpp"
#include "platform/keyboard.hpp"
#include "platform/serial_port.hpp"
#include "platform/signals.hpp"
#include "platform/tcp_client_links.hpp"

namespace quorvan {

class EventWaiter {
 public:
  EventWaiter(Keyboard& keyboard, PollableSerialPort& serial, SignalEvents& signals,
              std::function<void()> onResize = {}, TcpClientLinks* clients = nullptr)
      : keyboard_(keyboard),
        serial_(serial),
        signals_(signals),
        onResize_(std::move(onResize)),
        clients_(clients) {}

  // Platform::wait: returns when a key is decoded (Keys), serial input is waiting or the link
  // has failed (Radio), a client has something to take (Clients), or the time-out passes. The
  // keyboard is read only when keys are asked for; clients' queued answers go out meanwhile.
  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout);

  // Blocks until the terminal's size changes, for a terminal too small to show the screen.
  // Keys typed meanwhile are kept, except Ctrl-C, which ends the program like SIGINT.
  void waitForResize();

  // Acts on signals that have arrived: throws TerminationRequest, or runs the resize action.
  // Returns whether the size changed.
  bool handleSignals();

 private:
  Keyboard& keyboard_;
  // Whether the port has characters or a failure to report.
  bool serialHasNews();

  PollableSerialPort& serial_;
  SignalEvents& signals_;
  std::function<void()> onResize_;
  TcpClientLinks* clients_;
};

}  // namespace quorvan
