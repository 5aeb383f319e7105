// A TCP port for a test's server: one on 127.0.0.1 that nothing listens on at the moment asked.
#pragma once

namespace quorvan::e2e {

int freePort();

}  // namespace quorvan::e2e
