// flrig's XML-RPC protocol on the radio hub: each connection's bytes cut into HTTP POST
// requests (http_requests), each body read as a methodCall (xmlrpc_calls) and carried out by
// flrig's method table (flrig_methods), and answered in flrig's forms (http_responses). A
// verify set waits for the radio's report after its own command; rig.cat_string, when the
// settings allow it, waits for the radio's own answer to the command it passes on.
//
// A client may open a connection per call (Python's xmlrpc.client with a proxy per call, a
// script of one-shot commands), so a key whose connection closed stands for a few seconds for
// the next rig.set_ptt (on a new connection) to take it over, rather than being released at
// once; other calls do not hold it.
#pragma once

#include <chrono>
#include <memory>

#include "hub/hub.hpp"

namespace quorvan::share {

class FlrigProtocol : public PeerProtocol {
 public:
  // How long a key left by a closed connection waits for a call that sets the PTT.
  static constexpr std::chrono::milliseconds kKeyHandover{5000};

  // catStringAllowed: rig.cat_string and rig.cat_priority pass one CAT command to the radio.
  explicit FlrigProtocol(bool catStringAllowed) : catStringAllowed_(catStringAllowed) {}

  std::unique_ptr<PeerSession> openSession() override;
  std::chrono::milliseconds keyHandover() const override { return kKeyHandover; }

 private:
  bool catStringAllowed_;
};

}  // namespace quorvan::share
