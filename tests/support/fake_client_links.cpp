/*
 * Plays both ends of the client connections under the machine's one mutex. What a client does
 * queues in arrivals_ until take() empties it, and what the program sends gathers per client until
 * takeAnswer() empties it. Entries stay in clients_ after a connection ends, so a test can still
 * read the last answer, and the gone and closedByProgram flags keep a client to one Closed input
 * whichever side ends first.
 */
#include "support/fake_client_links.hpp"

#include <utility>

namespace quorvan::testing {

using Lock = FakeMachine::Lock;

ClientId FakeClientLinks::connect(SharedPort port, std::string peer) {
  Lock lock(machine_.mutex);
  const ClientId id = nextId_++;
  clients_[id].port = port;
  arrivals_.push_back({ClientInput::Kind::Connected, id, {}, port, std::move(peer)});
  machine_.changed.notify_all();
  return id;
}

void FakeClientLinks::clientSends(ClientId client, std::string_view text) {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  // An unknown number still queues its text, under kRigctlPort, and find() adds no entry for it.
  const SharedPort port = it == clients_.end() ? kRigctlPort : it->second.port;
  arrivals_.push_back({ClientInput::Kind::Received, client, std::string(text), port});
  machine_.changed.notify_all();
}

void FakeClientLinks::clientEndsInput(ClientId client) {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  if (it == clients_.end() || it->second.gone) return;
  arrivals_.push_back({ClientInput::Kind::InputEnded, client, {}, it->second.port});
  machine_.changed.notify_all();
}

void FakeClientLinks::disconnect(ClientId client) {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  if (it == clients_.end() || it->second.gone) return;
  it->second.gone = true;
  // After close() the Closed input is already queued, so only gone is set.
  if (!it->second.closedByProgram) {
    arrivals_.push_back({ClientInput::Kind::Closed, client, {}, it->second.port});
  }
  machine_.changed.notify_all();
}

std::string FakeClientLinks::takeAnswer(ClientId client) {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  if (it == clients_.end()) return {};
  return std::exchange(it->second.sent, {});
}

std::optional<std::chrono::steady_clock::time_point> FakeClientLinks::lastAnsweredAt(
    ClientId client) const {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  if (it == clients_.end()) return std::nullopt;
  // Also empty for a connected client that has been sent nothing yet.
  return it->second.lastSentAt;
}

bool FakeClientLinks::closedByProgram(ClientId client) const {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  return it != clients_.end() && it->second.closedByProgram;
}

std::vector<ClientInput> FakeClientLinks::take() {
  Lock lock(machine_.mutex);
  return std::exchange(arrivals_, {});
}

void FakeClientLinks::send(ClientId client, std::string_view text) {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  // Text for a connection ended by either side is dropped and leaves lastSentAt as it was.
  if (it == clients_.end() || it->second.gone || it->second.closedByProgram) return;
  it->second.sent += text;
  // The lock is already held here, and now() would take the same mutex again.
  it->second.lastSentAt = clocks_.nowLocked();
}

void FakeClientLinks::close(ClientId client) {
  Lock lock(machine_.mutex);
  const auto it = clients_.find(client);
  if (it == clients_.end() || it->second.closedByProgram) return;
  it->second.closedByProgram = true;
  if (!it->second.gone) {
    arrivals_.push_back({ClientInput::Kind::Closed, client, {}, it->second.port});
  }
}

}  // namespace quorvan::testing
