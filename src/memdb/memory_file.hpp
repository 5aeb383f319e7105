// The text of a memory file: one record per line, ten fields at commas, lines ended by CR LF.
// The memory-write command a record becomes when it is loaded is operations/memory_write_command.
#pragma once

#include <string>
#include <string_view>

#include "context/memory_table.hpp"

namespace quorvan {

inline constexpr int kChannelsPerFile = 100;  // a written file holds channels 00 to 99
inline constexpr std::string_view kMemoryFileExtension = ".str";

// One line without its line end: fields 2 and 9 are written as one space each, so an empty
// record is ", ,,,,,,, ,".
std::string recordLine(const MemoryChannelRecord& record);

// Entries 0 to 99 of the table, one line each, every line ended by CR LF.
std::string memoryFileText(const MemoryTable& table);

// A line split at its commas, each field with its leading blanks dropped. Fields missing at
// the end of the line are empty; text after a tenth comma is not part of any field.
MemoryChannelRecord readRecordLine(std::string_view line);

}  // namespace quorvan
