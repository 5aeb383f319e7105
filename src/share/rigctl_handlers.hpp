// What each rigctl request does, one handler per command in a table: a read is answered from
// the radio view when the facts it needs are known as of the request's arrival, or it names the
// facts to ask the radio for; a set becomes the radio's CAT command (radio_commands). Pure: the
// hub does the asking, the writing and the sending.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "share/peer_protocol.hpp"
#include "share/radio_view.hpp"
#include "share/rigctl_commands.hpp"
#include "share/rigctl_reply.hpp"

namespace quorvan::share {

struct Outcome {
  std::vector<Fact> needs;       // ask the radio for these and handle the request again
  int memoryChannel = 0;         // the channel of a Fact::Memory need
  std::string radioCommand;      // written before the reply is sent (or before the needs wait)
  std::optional<long> offsetTo;  // the request moves the RIT/XIT offset to this, in hertz
  std::optional<DataModeSet> dataMode;  // the command sets a data mode on a VFO
  Reply reply;
  bool closeAfter = false;        // the client is done
  std::optional<bool> vfoMode;    // the client's VFO mode from now on
  std::optional<bool> lockModes;  // mode changes locked (or unlocked) for every client
};

Outcome handleRequest(const Request& request, const Sight& sight);

// Whether the request needs the radio (its view, or a command to it); those that do not are
// answered however the radio link stands.
bool usesRadio(const Request& request);

}  // namespace quorvan::share
