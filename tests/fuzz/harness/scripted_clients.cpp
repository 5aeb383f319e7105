// The scripted clients of the shared radio port.
#include "harness/scripted_clients.hpp"

#include <algorithm>

namespace quorvan::fuzz {

// Queues what each scripted client does as pieces of bytes and markers, and hands them to the
// program in that order. The script's calls add at the back; take() removes from the front,
// reporting a new connection first and then at most one further event per client in a call. A
// client's state gates both sides: once it is gone or closed by the program, nothing more is
// queued for it or sent to it. waiting() tests the same conditions take() acts on, so the two must
// change together.
ClientId ScriptedClients::connect(SharedPort port) {
  const ClientId id = nextId_++;
  clients_[id].port = port;
  order_.push_back(id);
  return id;
}

// Ended connections keep their place in the order: with 3 made, index 7 gives the second one,
// whether or not it is still open.
std::optional<ClientId> ScriptedClients::byIndex(std::size_t index) const {
  if (order_.empty()) return std::nullopt;
  return order_[index % order_.size()];
}

void ScriptedClients::clientSends(ClientId client, std::string bytes, std::size_t times) {
  Client& c = clients_.at(client);
  if (c.state != State::Open || c.inputEnded || bytes.empty() || times == 0) return;
  c.pieces.push_back(Piece{std::move(bytes), times, 0, false, false});
}

void ScriptedClients::hangUp(ClientId client, bool unsentLost) {
  Client& c = clients_.at(client);
  if (c.state != State::Open) return;
  // Dropping the queue first puts the marker at the front, so the untaken bytes never reach the
  // program.
  if (unsentLost) c.pieces.clear();
  c.pieces.push_back(Piece{{}, 0, 0, true, false});
}

void ScriptedClients::endInput(ClientId client) {
  Client& c = clients_.at(client);
  if (c.state != State::Open || c.inputEnded) return;
  c.inputEnded = true;
  c.pieces.push_back(Piece{{}, 0, 0, false, true});
}

bool ScriptedClients::waiting() const {
  return std::any_of(clients_.begin(), clients_.end(), [](const auto& entry) {
    const Client& c = entry.second;
    return !c.connectReported || (c.state == State::ClosedByProgram && !c.closeReported) ||
           (c.state == State::Open && !c.pieces.empty());
  });
}

// Stops before a marker, so that a hang-up or end of input is reported only after the bytes queued
// ahead of it. One chunk may join several pieces.
std::string ScriptedClients::takeChunk(std::deque<Piece>& pieces) {
  std::string chunk;
  while (!pieces.empty() && !pieces.front().marker() && chunk.size() < kReadChunk) {
    Piece& piece = pieces.front();
    const std::size_t whole = piece.bytes.size() * piece.times;
    while (piece.at < whole && chunk.size() < kReadChunk) {
      // `at` counts across the repeats: for 3 bytes sent 4 times with 7 taken, copying resumes at
      // offset 1 and takes at most the 2 bytes left of that repeat.
      const std::size_t offset = piece.at % piece.bytes.size();
      const std::size_t n =
          std::min({piece.bytes.size() - offset, whole - piece.at, kReadChunk - chunk.size()});
      chunk.append(piece.bytes, offset, n);
      piece.at += n;
    }
    if (piece.at == whole) pieces.pop_front();
  }
  return chunk;
}

std::vector<ClientInput> ScriptedClients::take() {
  std::vector<ClientInput> out;
  for (auto& [id, c] : clients_) {
    if (!c.connectReported) {
      c.connectReported = true;
      out.push_back({ClientInput::Kind::Connected, id, {}, c.port});
    }
    if (c.state == State::ClosedByProgram) {
      if (!c.closeReported) out.push_back({ClientInput::Kind::Closed, id, {}, c.port});
      c.closeReported = true;
      continue;
    }
    if (c.state != State::Open || c.pieces.empty()) continue;
    if (c.pieces.front().endInput) {
      c.pieces.pop_front();
      out.push_back({ClientInput::Kind::InputEnded, id, {}, c.port});
      if (onInputEnded) onInputEnded(id);
      continue;
    }
    if (c.pieces.front().hangUp) {
      c.state = State::Gone;
      c.closeReported = true;
      c.pieces.clear();
      out.push_back({ClientInput::Kind::Closed, id, {}, c.port});
      continue;
    }
    std::string chunk = takeChunk(c.pieces);
    if (onTaken) onTaken(id, chunk);
    out.push_back({ClientInput::Kind::Received, id, std::move(chunk), c.port});
  }
  return out;
}

void ScriptedClients::send(ClientId client, std::string_view text) {
  const auto it = clients_.find(client);
  if (it == clients_.end() || it->second.state != State::Open) return;
  if (onAnswered) onAnswered(client, text);
}

void ScriptedClients::close(ClientId client) {
  const auto it = clients_.find(client);
  if (it == clients_.end() || it->second.state != State::Open) return;
  it->second.state = State::ClosedByProgram;
  it->second.pieces.clear();
  if (onClosedByProgram) onClosedByProgram(client);
}

}  // namespace quorvan::fuzz
