// The radio hub: the station's other programs served on the shared radio ports, each
// port in its own protocol (rigctl and flrig stand above it), with one view of the radio
// and one order of the radio writes for every client. What it offers:
//   peer_protocol.hpp   PeerProtocol, PeerSession: what the hub asks of a protocol it serves
//   radio_hub.hpp       RadioHub: the clients of every shared port, one order of radio writes
//   radio_view.hpp      RadioView: what the program has heard of the radio, and how recently
//   transmit_limit.hpp  TransmitLimit: a keying ended with "RX;" once it has lasted the limit
#pragma once

#include "hub/peer_protocol.hpp"
#include "hub/radio_hub.hpp"
#include "hub/radio_view.hpp"
#include "hub/transmit_limit.hpp"
