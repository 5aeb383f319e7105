// Hamlib's NET rigctl protocol, served on the radio hub. What it offers:
//   rigctl_protocol.hpp  RigctlProtocol: Hamlib's NET rigctl protocol, for the hub to serve
#pragma once

#include "rigctl/rigctl_protocol.hpp"
