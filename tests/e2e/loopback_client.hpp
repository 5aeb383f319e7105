// A test's TCP connection to a port on 127.0.0.1, as a client of the shared radio port makes it,
// and the reading of what the port answers on it.
#pragma once

#include <chrono>
#include <string>

namespace quorvan::e2e {

// The connected socket, or -1 when nothing accepts on the port.
int connectToLoopback(int port);

// Reads from the socket until the text read ends with `until` and holds it `times` times, the
// time is up or the connection ends; what was read.
std::string receiveFromLoopback(int fd, const std::string& until, std::chrono::milliseconds within,
                                int times = 1);

}  // namespace quorvan::e2e
