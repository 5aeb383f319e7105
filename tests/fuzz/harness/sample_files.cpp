// The sample memory file and logbook the targets start with.
#include "harness/sample_files.hpp"

#include <cstdio>

#include "memdb/memory_file.hpp"

namespace quorvan::fuzz {

namespace {

std::string twoDigits(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

std::string sampleMemoryFile() {
  MemoryTable table{};
  for (int k = 0; k < kChannelsPerFile; ++k) {
    if (k % 3 == 2) continue;  // some channels never entered
    MemoryChannelRecord& r = table[static_cast<std::size_t>(k)];
    char frequency[16];
    std::snprintf(frequency, sizeof frequency, "000%07d0", 700000 + 13579 * k);
    r = {.split = k % 5 == 0 ? "1" : "0",
         .channel = twoDigits(k),
         .frequency = frequency,
         .mode = std::to_string(1 + k % 6),
         .lockout = k % 7 == 0 ? "1" : "0",
         .toneFlag = k % 4 == 0 ? "1" : "0",
         .toneNumber = twoDigits(1 + k % 38),
         .notes = std::string(static_cast<std::size_t>((k * 7) % 71), 'a' + k % 26)};
  }
  // Lines a user edited by hand: notes past the 70 the editor allows, a channel number with
  // three digits, a channel that names another line's channel, and a tone number out of range.
  table[1].notes = std::string(120, 'N');
  table[4].channel = "104";
  table[7].channel = "99";
  table[10].toneNumber = "77";
  return memoryFileText(table);
}

const MemoryTable& sampleMemoryTable() {
  static const MemoryTable table = [] {
    MemoryTable t{};
    const std::string text = sampleMemoryFile();
    std::size_t start = 0;
    for (std::size_t entry = 0; entry < t.size() && start < text.size(); ++entry) {
      const std::size_t end = text.find("\r\n", start);
      t[entry] = readRecordLine(std::string_view(text).substr(start, end - start));
      start = end + 2;
    }
    return t;
  }();
  return table;
}

std::string sampleLogbook() {
  return "DL1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,first contact\r\n"
         "G4XYZ, 14.195.00,USB,03-15-2025,14:20:31,59,\r\n"
         "JA1QRP,   .500.00,AM,03-16-2025,09:00:00,57,long path, they said\r\n";
}

}  // namespace quorvan::fuzz
