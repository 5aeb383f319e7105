// Files the targets start with: a memory file as the program writes it, with notes on many
// channels and a few lines edited by hand, and a short logbook.
#pragma once

#include <string>

#include "context/memory_table.hpp"

namespace quorvan::fuzz {

inline constexpr const char* kSampleMemoryFileName = "sample.str";

// 100 lines ended by CR LF.
std::string sampleMemoryFile();

// The MemoryTable after loading the sample file, read with the program's own record reader.
const MemoryTable& sampleMemoryTable();

std::string sampleLogbook();

}  // namespace quorvan::fuzz
