// Hamlib's NET rigctl protocol on the radio hub: each client's lines (rigctl_lines) read as
// requests in the client's mode (plain, or rigctld's VFO mode after "\set_vfo_opt 1"), carried
// out by the command table (rigctl_handlers) and answered in rigctld's forms (rigctl_reply).
#pragma once

#include <memory>

#include "hub/hub.hpp"

namespace quorvan::share {

class RigctlProtocol : public PeerProtocol {
 public:
  std::unique_ptr<PeerSession> openSession() override;
};

}  // namespace quorvan::share
