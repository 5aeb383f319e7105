// Bash completion of a program's options, written from its option table so that it cannot
// drift from what the program takes: option names, and for their values the serial devices
// --list-ports lists (by-id names, ttyUSB, ttyACM, and the ttyS ports the kernel has hardware
// behind), file names or the words the option allows. Pure text: the
// script is written by a build step (packaging/) and installed where bash-completion looks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

struct CompletedOption {
  enum class Value { None, Free, Device, File, Words };
  std::string name;    // without "--"
  char shortName = 0;  // or 0
  Value value = Value::None;
  std::string words;  // Words: blank-separated
};

// How a value named so in --help completes: DEVICE as a serial device, FILE, PATH and LOGBOOK
// (also in brackets) as a file name, anything else as free text.
CompletedOption::Value completedValueOf(std::string_view valueName, std::string_view words);

// quorvan's options, from its option table.
std::vector<CompletedOption> quorvanCompletedOptions();

// The completion script for the program: a function _NAME registered with `complete -F`. The
// serial devices are looked for under deviceRoot ("/dev" when installed), and whether a ttyS
// port has hardware under sysRoot ("/sys"), as the port listing does.
std::string bashCompletionScript(std::string_view program, std::span<const CompletedOption> options,
                                 std::string_view deviceRoot, std::string_view sysRoot);

}  // namespace quorvan
