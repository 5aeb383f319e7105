// Which devices the program's COM1 and COM2 are, and whether the cable carries RTS/CTS. Filled
// from the command line; read by the serial port.
#pragma once

#include <string>

namespace quorvan {

enum class Handshake {
  RtsCts,  // hardware flow control: writes wait for clear-to-send
  None,    // three-wire cable: clear-to-send is never waited for
};

struct SerialSettings {
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  Handshake handshake = Handshake::RtsCts;
  friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

}  // namespace quorvan
