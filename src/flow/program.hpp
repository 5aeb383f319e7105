// The program's entry point on a given platform: runs start-up, the main loop and every restart
// until the user quits. Returns the process exit status. A signal that ends the program comes
// out as TerminationRequest, once the contacts not yet in the logbook file have been appended.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "context/transmit_guard.hpp"
#include "hub/hub.hpp"

namespace quorvan {

class Platform;

// What the protocols of the shared radio ports take from the settings.
struct SharingChoices {
  bool xmlrpcCatString = false;  // flrig's rig.cat_string reaches the radio
  // The endpoints of the shared ports that others can reach ("0.0.0.0:4532"): the panel says
  // so for a moment at every start.
  std::vector<std::string> beyondThisComputer;
};

// Serves the station's other programs in the protocols of the shared radio ports. Every keying
// the program makes is ended after transmitLimit (zero: never).
int runProgram(Platform& platform, SharingChoices choices = {},
               std::chrono::seconds transmitLimit = kDefaultTransmitLimit);
// The same, serving the protocols given on their ports; beyondThisComputer as in SharingChoices.
int runProgram(Platform& platform, std::vector<share::ServedProtocol> protocols,
               const std::vector<std::string>& beyondThisComputer = {},
               std::chrono::seconds transmitLimit = kDefaultTransmitLimit);

}  // namespace quorvan
