// The commands of Hamlib's rigctl protocol that the server knows, one row each (short name,
// long name, arguments, whether it takes a VFO in rigctld's VFO mode, the form of its answer:
// the labels of the values a read answers, whether "RPRT 0" follows them in the plain form,
// whether the extended form labels them; and its handler, with whether that needs the radio),
// and the reading of one request line: the answer style prefix, the command, its VFO and its
// arguments. Pure: no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::share {

struct Outcome;
struct Seen;
// What a command does: the outcome of a request, from the request and the radio view.
using Handler = Outcome (*)(const Seen&);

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
  // The extended answer is the label and the value alone, without the command's header and
  // "RPRT 0" (\chk_vfo).
  bool labelOnly = false;
  // In VFO mode the extended header joins the VFO and the first argument with a colon
  // ("set_freq: VFOB:7050000"); \get_vfo_info, whose argument is the VFO, with a blank.
  bool colonAfterVfo = true;
  // A success is answered in the plain form whatever form was asked for (quit).
  bool plainOnSuccess = false;
};

struct CommandEntry {
  char shortName;  // 0: the command has only its long name
  std::string_view longName;
  std::size_t minArgs;
  std::size_t maxArgs;
  bool takesVfo;  // in VFO mode its first argument names the VFO
  AnswerForm form;
  // The labels of a read's values, in answer order; five is the most any read gives
  // (\get_vfo_info).
  std::array<std::string_view, 5> valueLabels;
  Handler handler;
  // It needs the radio (its view, or a command to it); the others are answered however the
  // radio link stands.
  bool usesRadio;
  // "?" as its one argument asks what the radio offers ("M ?", "l ?") instead.
  bool lists = false;
};

// Every command, in the table's order.
std::span<const CommandEntry> rigctlCommands();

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
