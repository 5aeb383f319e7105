// The answer to one request, in the form the request asked for. A plain answer is the values,
// one a line, or "RPRT n" for a set or a failure; an extended answer (RPRT 0 included) is the
// command's long name with its arguments, each value after its label, then "RPRT n", every
// record ended by the request's separator and the whole by a line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "share/rigctl_commands.hpp"

namespace quorvan::share {

// Hamlib's return codes, as RPRT carries them.
enum class RigCode : int {
  Ok = 0,
  InvalidArgument = -1,  // a value the command cannot take
  NotImplemented = -4,   // no such command
  TimedOut = -5,         // the radio did not answer in time
  IoError = -6,          // the radio link is down or failed
  ProtocolError = -8,    // a line that is not a command
  Rejected = -9,         // the radio cannot do it in its present state
  NotAvailable = -11,    // the radio has no such function
  Busy = -14,            // the radio's line is held by the memory screens
  InvalidVfo = -16,      // not on this VFO (or on a memory channel)
};

struct Reply {
  RigCode code = RigCode::Ok;
  std::vector<std::string> values;  // a read's values, labelled by the command's table row
  std::string block;                // a multi-line answer (\dump_state), without a final line end
};

std::string formatReply(const Request& request, const Reply& reply);

}  // namespace quorvan::share
