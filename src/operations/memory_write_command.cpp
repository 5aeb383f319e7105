// The memory-write command of one memory channel record.
#include "operations/memory_write_command.hpp"

namespace quorvan {

namespace {

// A damaged or hand-edited file must not smuggle commands to the radio: a ";" in a field would
// end the memory write early and make the rest a command of its own. Each record gives exactly
// one command, so the field goes out without its ";".
std::string withoutTerminators(const std::string& field) {
  std::string out;
  for (char c : field) {
    if (c != ';') out += c;
  }
  return out;
}

}  // namespace

std::string memoryWriteCommand(const MemoryChannelRecord& r) {
  const auto f = withoutTerminators;
  return "MW" + f(r.split) + " " + f(r.channel) + f(r.frequency) + f(r.mode) + f(r.lockout) +
         f(r.toneFlag) + f(r.toneNumber) + " " + ";";
}

}  // namespace quorvan
