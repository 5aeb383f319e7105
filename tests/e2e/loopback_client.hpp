// A test's TCP connection to a port on 127.0.0.1, as a client of the shared radio port makes it.
#pragma once

namespace quorvan::e2e {

// The connected socket, or -1 when nothing accepts on the port.
int connectToLoopback(int port);

}  // namespace quorvan::e2e
