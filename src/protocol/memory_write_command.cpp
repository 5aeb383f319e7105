// The memory-write command of one memory channel record.
#include "protocol/memory_write_command.hpp"

#include <algorithm>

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

bool isDigits(const std::string& field, std::size_t width) {
  return field.size() == width &&
         std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One digit from `lowest` to `highest`.
bool isDigitIn(const std::string& field, char lowest, char highest) {
  return field.size() == 1 && field[0] >= lowest && field[0] <= highest;
}

bool isToneNumber(const std::string& field) {
  if (!isDigits(field, 2)) return false;
  const int number = (field[0] - '0') * 10 + (field[1] - '0');
  return number >= 1 && number <= 38;
}

}  // namespace

bool makesWellFormedMemoryWrite(const MemoryChannelRecord& r) {
  const bool empty = r.split.empty() && r.channel.empty() && r.frequency.empty() &&
                     r.mode.empty() && r.lockout.empty() && r.toneFlag.empty() &&
                     r.toneNumber.empty();
  if (empty) return true;
  return isDigitIn(r.split, '0', '1') && isDigits(r.channel, 2) && isDigits(r.frequency, 11) &&
         isDigitIn(r.mode, '1', '6') && isDigitIn(r.lockout, '0', '1') &&
         isDigitIn(r.toneFlag, '0', '1') && isToneNumber(r.toneNumber);
}

std::string memoryWriteCommand(const MemoryChannelRecord& r) {
  const auto f = withoutTerminators;
  return "MW" + f(r.split) + " " + f(r.channel) + f(r.frequency) + f(r.mode) + f(r.lockout) +
         f(r.toneFlag) + f(r.toneNumber) + " " + ";";
}

}  // namespace quorvan
