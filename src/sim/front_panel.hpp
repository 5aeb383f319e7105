// The simulated radio's front panel, worked by typed lines: what an operator would do with the
// dial and the buttons while a program is connected. Each change goes out as auto-information
// like any other change of the radio's state.
//
//   a MHZ        VFO A frequency (for example "a 7.050")
//   b MHZ        VFO B frequency
//   mode NAME    lsb, usb, cw, fm, am, fsk, cwr or fskr, on the receive function
//   vfo a|b|mem  receive on VFO A, VFO B or the memory channel
//   ch NN        memory channel
//   tx / rx      transmit / receive
#pragma once

#include <string>
#include <string_view>

#include "sim/simulated_radio.hpp"

namespace quorvan::sim {

struct PanelResult {
  bool understood = false;
  std::string reply;  // a line for the operator: what was done, or how to use the panel
  SimulatedRadio::Answers answers;  // auto-information to send
};

PanelResult applyPanelLine(SimulatedRadio& radio, std::string_view line);

}  // namespace quorvan::sim
