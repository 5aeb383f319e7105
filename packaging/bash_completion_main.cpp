// quorvan_bash_completion: a build step that writes the bash completion script of quorvan or
// ts450-sim from the program's own option table, so that the two cannot drift apart.
//   quorvan_bash_completion PROGRAM DEVICE_ROOT SYS_ROOT OUTPUT
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/bash_completion.hpp"
#include "sim/sim_command_line.hpp"

namespace {

std::vector<quorvan::CompletedOption> simulatorCompletedOptions() {
  std::vector<quorvan::CompletedOption> options;
  for (const quorvan::sim::SimOptionRow& row : quorvan::sim::simOptionTable()) {
    options.push_back(
        {std::string(row.name), row.shortName, quorvan::completedValueOf(row.valueName, {}), {}});
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: quorvan_bash_completion PROGRAM DEVICE_ROOT SYS_ROOT OUTPUT\n";
    return 2;
  }
  const std::string_view program = argv[1];
  std::vector<quorvan::CompletedOption> options;
  if (program == "quorvan") {
    options = quorvan::quorvanCompletedOptions();
  } else if (program == "ts450-sim") {
    options = simulatorCompletedOptions();
  } else {
    std::cerr << "quorvan_bash_completion: no option table for " << program << '\n';
    return 2;
  }
  std::ofstream out(argv[4], std::ios::binary);
  out << quorvan::bashCompletionScript(program, options, argv[2], argv[3]);
  out.close();
  if (!out) {
    std::cerr << "quorvan_bash_completion: cannot write " << argv[4] << '\n';
    return 1;
  }
  return 0;
}
