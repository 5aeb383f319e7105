// The answer to one request, in the form rigctld gives it. A plain answer is the values, one a
// line, or a block of lines; "RPRT 0" follows them unless rigctld gives the command's values
// alone, and a failure is "RPRT n" alone. An extended answer is the command's long name with
// its VFO (in VFO mode) and arguments, each value after its label (or bare, where rigctld
// gives it bare), then "RPRT n": the header and the values are each ended by the request's
// separator, but a block, and the values rigctld writes with a line end of their own, end their
// line whatever the separator; "RPRT n" ends the whole with a line end. \chk_vfo is answered as
// rigctld answers it: its value only, labelled when extended.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rigctl/rigctl_commands.hpp"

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
  // Lines given as they stand (\dump_state, a listing), without the final line end; an empty
  // one is an empty line.
  std::optional<std::string> block;
};

std::string formatReply(const Request& request, const Reply& reply);

}  // namespace quorvan::share
