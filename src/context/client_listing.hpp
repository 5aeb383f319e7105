// Who uses the shared radio: a picture of the clients of the shared radio ports as the radio
// hub holds them at one moment, taken for the panel's list of clients. Nothing in it reaches
// back into the hub.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "platform/client_links.hpp"

namespace quorvan {

// The name of a shared port's protocol, which names its clients in the byte trace as well.
constexpr std::string_view sharedPortName(SharedPort port) {
  return port == kFlrigPort ? "flrig" : "rigctl";
}

// A client as the byte trace names it: "rigctl#3", "flrig#12".
inline std::string clientName(SharedPort port, ClientId id) {
  return std::string(sharedPortName(port)) + "#" + std::to_string(id);
}

struct ClientListing {
  ClientId id = 0;
  SharedPort port = kRigctlPort;
  std::string peer{};  // its address and port ("127.0.0.1:53412"); empty when not known
  LocalDateTime connectedAt{};
  std::uint64_t requests = 0;  // taken since it connected, of every kind
  // Its last request that changed the radio, in its own words ("F 14074000",
  // "rig.set_vfoA 14074000.0"), and when it was written to the radio; empty when none.
  std::string lastSet{};
  LocalDateTime lastSetAt{};
  bool holdsKey = false;  // the transmitter stands keyed by it
};

struct SharedRadioUse {
  std::vector<ClientListing> clients;  // in the order they connected
  // The client whose key stands when its connection has closed and the key waits for another
  // connection to take it over (it is none of the clients above).
  std::optional<std::string> keyOfClosedConnection;
  bool operatorKey = false;  // the panel's F10 keyed the transmitter and nothing released it
};

}  // namespace quorvan
