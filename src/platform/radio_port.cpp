/*
 * Puts port 1 or 2 on the serial line or the network, closing both before each open.
 */
#include "platform/radio_port.hpp"

#include "platform/tcp_address.hpp"

namespace quorvan {

void RadioPort::open(int port) {
  close();
  const std::string& device = port == 1 ? settings_.com1 : settings_.com2;
  usingTcp_ = (port == 1 || port == 2) && isTcpDevice(device);
  active().open(port);
}

void RadioPort::close() {
  tty_.close();
  tcp_.close();
}

}  // namespace quorvan
