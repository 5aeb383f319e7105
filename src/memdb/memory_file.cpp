// The text of a memory file.
#include "memdb/memory_file.hpp"

#include <array>

namespace quorvan {

namespace {

constexpr int kFieldsPerRecord = 10;

// Only spaces at the front go: a reserved field written as one space reads back empty, and
// trailing spaces stay.
std::string_view withoutLeadingBlanks(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  return field;
}

}  // namespace

std::string recordLine(const MemoryChannelRecord& r) {
  // Nothing is quoted, so a field must hold no comma: the fields after it would shift when read
  // back.
  return r.split + ", ," + r.channel + "," + r.frequency + "," + r.mode + "," + r.lockout + "," +
         r.toneFlag + "," + r.toneNumber + ", ," + r.notes;
}

std::string memoryFileText(const MemoryTable& table) {
  std::string text;
  // Empty entries are written too, so that a line's position in the file is its entry number on
  // loading.
  for (int entry = 0; entry < kChannelsPerFile; ++entry) {
    text += recordLine(table[static_cast<std::size_t>(entry)]);
    text += "\r\n";
  }
  return text;
}

MemoryChannelRecord readRecordLine(std::string_view line) {
  std::array<std::string, kFieldsPerRecord> fields;
  for (std::string& field : fields) {
    const auto comma = line.find(',');
    field = withoutLeadingBlanks(line.substr(0, comma));
    // The last field has taken the rest of the line. Going on would wrap npos + 1 to 0, remove
    // nothing and repeat that field in the places left.
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  // Fields 2 and 9 are reserved and not kept.
  return MemoryChannelRecord{.split = fields[0],
                             .channel = fields[2],
                             .frequency = fields[3],
                             .mode = fields[4],
                             .lockout = fields[5],
                             .toneFlag = fields[6],
                             .toneNumber = fields[7],
                             .notes = fields[9]};
}

}  // namespace quorvan
