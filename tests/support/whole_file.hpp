// Test helper: a file's bytes as one text, for the tests that read back what the program wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quorvan::testing_support {

// The whole file at `path`, byte for byte; empty when it cannot be read.
inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quorvan::testing_support
