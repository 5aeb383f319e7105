// Test helper: the link probe's report without its times, which differ from run to run: each
// step's leading "    12 ms  " is taken off and every "after 301 ms" reads "after N ms".
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quorvan::testing_support {

inline std::vector<std::string> probeReportWithoutTimes(const std::string& report) {
  static const std::regex kStepTime(R"(^ *[0-9]+ ms  )");
  static const std::regex kDelay(R"(after [0-9]+ ms)");
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(
        std::regex_replace(std::regex_replace(line, kStepTime, ""), kDelay, "after N ms"));
  }
  return lines;
}

}  // namespace quorvan::testing_support
