// The commands of Hamlib's rigctl protocol that the server knows, one row each (short name,
// long name, arguments, whether it takes a VFO in rigctld's VFO mode, and the form of its
// answer: the labels of the values a read answers, whether "RPRT 0" follows them in the plain
// form, whether the extended form labels them), and the reading of one request line: the
// answer style prefix, the command, its VFO and its arguments. Pure: no I/O.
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
  SetSplitMode,
  GetSplitMode,
  SetSplitFrequencyMode,
  GetSplitFrequencyMode,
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
  DumpCaps,
  SetVfoOption,
  SetLockMode,
  GetLockMode,
  GetVfoInfo,
  GetRigInfo,
  GetVfoList,
  GetModes,
  GetModeBandwidths,
  StreamCaps,
  Quit,
  NotOffered,  // a command of the protocol that this radio cannot carry out
};

// How a command's answer is laid out, as rigctld lays it out.
struct AnswerForm {
  // The plain answer is the values alone: no "RPRT 0" after them (rigctld's reads, marked as
  // giving output). The others are followed by "RPRT 0".
  bool valuesAlone = false;
  // The extended answer labels each value ("Frequency: 14250000"); get_level and get_func
  // give their value bare.
  bool labelled = true;
  // The extended answer's value ends its own line, whatever the separator: rigctld writes it
  // with a line end of its own (\get_lock_mode, \get_vfo_list), as it does every block.
  bool endsItsLine = false;
};

struct CommandEntry {
  char shortName;  // 0: the command has only its long name
  std::string_view longName;
  Command command;
  std::size_t minArgs;
  std::size_t maxArgs;
  bool takesVfo;  // in VFO mode its first argument names the VFO
  AnswerForm form;
  std::array<std::string_view, 5> valueLabels;  // of a read's values, in answer order
  // "?" as its one argument asks what the radio offers ("M ?", "l ?") instead.
  bool lists = false;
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
  std::string vfo;                      // in VFO mode: the VFO named ("currVFO" when none)
  bool vfoMode = false;                 // the line was read in VFO mode
  std::vector<std::string> args;
  AnswerStyle style;
  LineFault fault = LineFault::None;
};

// One line as a request, in VFO mode or not; false when the line holds nothing but blanks (no
// answer is due).
bool parseRequest(std::string_view line, bool vfoMode, Request& request);
inline bool parseRequest(std::string_view line, Request& request) {
  return parseRequest(line, false, request);
}

// A request for an overlong line (answered with a protocol error).
Request overlongRequest();

}  // namespace quorvan::share
