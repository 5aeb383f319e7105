// The program's waits: one poll() on the keyboard, the serial port, the clients of the shared
// radio port and the signal pipe, bounded by the caller's time-out and by the keyboard's
// pending-ESC deadline. Nothing spins: an idle
// wait sleeps in the kernel. Termination signals become TerminationRequest; a change of terminal
// size is passed to the resize action (the console repaints) and the wait goes on. While keys
// are refused (the panel is hidden), whatever is typed is read and thrown away, Ctrl-C aside,
// which ends the program as SIGINT does; the other sources are served as ever.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "linux/signals.hpp"
#include "network/tcp_client_links.hpp"
#include "platform/waiter.hpp"
#include "serial/posix_serial_port.hpp"
#include "terminal/keyboard.hpp"

namespace quorvan {

class EventWaiter : public Waiter {
 public:
  // keysRefused: whether keys are refused at the moment; none: never.
  EventWaiter(Keyboard& keyboard, PollableSerialPort& serial, SignalEvents& signals,
              std::function<void()> onResize = {}, TcpClientLinks* clients = nullptr,
              std::function<bool()> keysRefused = {})
      : keyboard_(keyboard),
        serial_(serial),
        signals_(signals),
        onResize_(std::move(onResize)),
        clients_(clients),
        keysRefused_(std::move(keysRefused)) {}

  // Returns when a key is decoded (Keys), serial input is waiting or the link has failed
  // (Radio), a client has something to take (Clients), or the time-out passes. The keyboard is
  // read only when keys are asked for, or refused; clients' queued answers go out meanwhile.
  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) override;

  // Reads what has been typed and throws it away, with every key not yet taken. Throws
  // TerminationRequest{SIGINT} when Ctrl-C was among it.
  void throwAwayKeys();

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
  std::function<bool()> keysRefused_;
};

}  // namespace quorvan
