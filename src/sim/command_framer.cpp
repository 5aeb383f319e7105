// Buffering received bytes up to each ';'.
#include "sim/command_framer.hpp"

namespace quorvan::sim {

namespace {

// Line ends, NULs and other control characters between commands carry nothing.
bool isControl(char c) {
  return static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

std::vector<FramedCommand> CommandFramer::feed(std::string_view bytes) {
  std::vector<FramedCommand> commands;
  for (const char c : bytes) {
    if (c == ';') {
      if (!discarding_ && !pending_.empty()) commands.push_back({std::move(pending_), false});
      pending_.clear();
      discarding_ = false;
      continue;
    }
    if (discarding_ || (pending_.empty() && isControl(c))) continue;
    pending_ += c;
    if (pending_.size() > kMaxCommandLength) {
      commands.push_back({{}, true});
      pending_.clear();
      discarding_ = true;
    }
  }
  return commands;
}

}  // namespace quorvan::sim
