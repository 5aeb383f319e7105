/*
 * Passes each port number to either the serial device or the network connection, chosen at every
 * opening and kept for the calls that follow.
 */
#include "serial/radio_port.hpp"

#include "serial/tcp_address.hpp"

namespace quorvan {

void RadioPort::open(int port) {
  // Both kinds are closed before usingTcp_ changes, or the earlier one could stay open out of
  // reach.
  close();
  const std::string& device = port == 1 ? settings_.com1 : settings_.com2;
  // Other numbers go to tty_, which refuses them.
  usingTcp_ = (port == 1 || port == 2) && isTcpDevice(device);
  active().open(port);
}

std::string RadioPort::lineText(int port) const {
  const std::string& device = port == 1 ? settings_.com1 : settings_.com2;
  if (isTcpDevice(device)) return "a serial port on the network: its server sets the line";
  return std::string("4800 baud, 8 data bits, no parity, 2 stop bits, handshake ") +
         (settings_.handshake == Handshake::RtsCts ? "rtscts" : "none");
}

void RadioPort::close() {
  tty_.close();
  tcp_.close();
}

}  // namespace quorvan
