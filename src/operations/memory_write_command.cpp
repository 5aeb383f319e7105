// The memory-write command of one memory channel record.
#include "operations/memory_write_command.hpp"

#include <array>

namespace quorvan {

namespace {

constexpr std::string_view kEmptyRecordCommand = "MW  ;";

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

// The radio reads the memory write by position, so a field longer than its place would shift
// every field after it: the command would store a wrong frequency or mode, or in another
// channel. Cutting the field would do the same (channel "104" would become channel 10).
bool fieldsFitTheirPlaces(const MemoryChannelRecord& r) {
  const std::array<std::pair<const std::string*, std::size_t>, 7> places = {{
      {&r.split, 1},
      {&r.channel, 2},
      {&r.frequency, 11},
      {&r.mode, 1},
      {&r.lockout, 1},
      {&r.toneFlag, 1},
      {&r.toneNumber, 2},
  }};
  for (const auto& [field, width] : places) {
    if (withoutTerminators(*field).size() > width) return false;
  }
  return true;
}

}  // namespace

std::string memoryWriteCommand(const MemoryChannelRecord& r) {
  // A record that cannot be sent as it stands goes out as a channel never entered would.
  if (!fieldsFitTheirPlaces(r)) return std::string(kEmptyRecordCommand);
  const auto f = withoutTerminators;
  return "MW" + f(r.split) + " " + f(r.channel) + f(r.frequency) + f(r.mode) + f(r.lockout) +
         f(r.toneFlag) + f(r.toneNumber) + " " + ";";
}

}  // namespace quorvan
