// flrig's XML-RPC protocol, its HTTP framing and XML-RPC values and messages, served on
// the radio hub. What it offers:
//   flrig_protocol.hpp  FlrigProtocol: flrig's XML-RPC over HTTP, for the hub to serve
#pragma once

#include "flrig/flrig_protocol.hpp"
