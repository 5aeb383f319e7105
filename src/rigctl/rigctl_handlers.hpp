// What each rigctl request does, one handler per command, for the command table
// (rigctl_commands): a read is answered from the radio view when the facts it needs are known as
// of the request's arrival, or it names the facts to ask the radio for; a set becomes the radio's
// CAT command (radio_commands). Pure: the hub does the asking, the writing and the sending.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/hub.hpp"
#include "rigctl/rigctl_commands.hpp"
#include "rigctl/rigctl_reply.hpp"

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

// What a handler sees: the request, with its arguments checked against its row, and the radio
// view as of its arrival.
struct Seen {
  const Request& request;
  const Sight& sight;

  const std::string& arg(std::size_t i) const { return request.args[i]; }
  std::size_t args() const { return request.args.size(); }
  bool listing() const { return request.entry->lists && args() == 1 && arg(0) == "?"; }
  bool known(Fact fact) const { return sight.known(fact); }
  const RadioView& view() const { return sight.view; }
  IfReport status() const { return view().status().value_or(IfReport{}); }
  // What the view holds of a fact, once it is known.
  template <class Report>
  const Report& report(Fact fact) const {
    return *view().report<Report>(fact);
  }
};

Outcome handleRequest(const Request& request, const Sight& sight);

// Whether the request needs the radio (its view, or a command to it); those that do not are
// answered however the radio link stands.
bool usesRadio(const Request& request);

namespace rigctl {

Outcome setFrequency(const Seen&);
Outcome getFrequency(const Seen&);
Outcome setMode(const Seen&);
Outcome getMode(const Seen&);
Outcome setVfo(const Seen&);
Outcome getVfo(const Seen&);
Outcome setPtt(const Seen&);
Outcome getPtt(const Seen&);
Outcome setSplitVfo(const Seen&);
Outcome getSplitVfo(const Seen&);
Outcome setSplitFrequency(const Seen&);
Outcome getSplitFrequency(const Seen&);
Outcome setSplitMode(const Seen&);
Outcome getSplitMode(const Seen&);
Outcome setSplitFrequencyMode(const Seen&);
Outcome getSplitFrequencyMode(const Seen&);
Outcome setOffset(const Seen&);  // RIT and XIT alike
Outcome getOffset(const Seen&);
Outcome setMemory(const Seen&);
Outcome getMemory(const Seen&);
Outcome setLevel(const Seen&);
Outcome getLevel(const Seen&);
Outcome setFunction(const Seen&);
Outcome getFunction(const Seen&);
Outcome vfoOperation(const Seen&);
Outcome getInfo(const Seen&);
Outcome getPowerStatus(const Seen&);
Outcome checkVfo(const Seen&);
Outcome dumpState(const Seen&);
Outcome dumpCaps(const Seen&);
Outcome setVfoOption(const Seen&);
Outcome setLockMode(const Seen&);
Outcome getLockMode(const Seen&);
Outcome getVfoInfo(const Seen&);
Outcome getRigInfo(const Seen&);
Outcome getVfoList(const Seen&);
Outcome getModes(const Seen&);
Outcome getModeBandwidths(const Seen&);
Outcome streamCaps(const Seen&);
Outcome quit(const Seen&);
// A command of the protocol that this radio cannot carry out.
Outcome notOffered(const Seen&);

}  // namespace rigctl

}  // namespace quorvan::share
