// The commands of Hamlib's rigctl protocol that the server knows, one row each (short name,
// long name, arguments, the labels of the values a read answers), and the reading of one
// request line: the answer style prefix, the command and its arguments. Pure: no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::share {

enum class Command {
  SetFrequency,
  GetFrequency,
  SetMode,
  GetMode,
  SetVfo,
  GetVfo,
  SetPtt,
  GetPtt,
  SetSplitVfo,
  GetSplitVfo,
  SetSplitFrequency,
  GetSplitFrequency,
  SetRit,
  GetRit,
  SetXit,
  GetXit,
  SetMemory,
  GetMemory,
  SetLevel,
  GetLevel,
  SetFunction,
  GetFunction,
  VfoOperation,
  GetInfo,
  GetPowerStatus,
  CheckVfo,
  DumpState,
  SetVfoOption,
  GetLockMode,
  Quit,
  NotOffered,  // a command of the protocol that this radio cannot carry out
};

struct CommandEntry {
  char shortName;  // 0: the command has only its long name
  std::string_view longName;
  Command command;
  std::size_t minArgs;
  std::size_t maxArgs;
  std::array<std::string_view, 2> valueLabels;  // of a read's values, in answer order
};

// The answer's form: plain, or the extended response whose records end with the separator
// ("+" gives a line end, ";", "|" and "," keep the whole answer on one line).
struct AnswerStyle {
  bool extended = false;
  char separator = '\n';
};

enum class LineFault {
  None,
  NotText,         // control characters or bytes outside printable ASCII
  Overlong,        // longer than a line may be
  UnknownCommand,  // no such command
  WrongArguments,  // too few or too many arguments
};

struct Request {
  const CommandEntry* entry = nullptr;  // none when the line is at fault
  std::string name;                     // the command as written, without "\" and prefix
  std::vector<std::string> args;
  AnswerStyle style;
  LineFault fault = LineFault::None;
};

// One line as a request; false when the line holds nothing but blanks (no answer is due).
bool parseRequest(std::string_view line, Request& request);

// A request for an overlong line (answered with a protocol error).
Request overlongRequest();

}  // namespace quorvan::share
