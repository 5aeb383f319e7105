/*
 * Remembers on or off for six functions, written both by the radio's answers and by what the keys
 * send, so the latest write of either kind stands.
 */
#include "protocol/function_states.hpp"

#include <cctype>
#include <string>

namespace quorvan {

namespace {

struct ReportedAlone {
  RadioSwitch reported;
  SwitchedFunction function;
};

constexpr auto kAnswersOfOneFunction = std::to_array<ReportedAlone>({
    {RadioSwitch::Aip, SwitchedFunction::Aip},
    {RadioSwitch::Lock, SwitchedFunction::Lock},
    {RadioSwitch::FineStep, SwitchedFunction::FineStep},
});

// The enum value is the index into states_, whose size comes from kFunctionCommands, so a new
// enumerator needs a row there too.
std::size_t indexOf(SwitchedFunction function) {
  return static_cast<std::size_t>(function);
}

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

const FunctionCommand* functionCommandFor(std::string_view code) {
  if (code.size() != 2) return nullptr;
  for (const FunctionCommand& command : kFunctionCommands) {
    // Only the given code is lowered: "RT" finds "rt", but a table code in capitals would never
    // match.
    if (lower(code[0]) == command.code[0] && lower(code[1]) == command.code[1]) return &command;
  }
  return nullptr;
}

void FunctionStates::takeAnswer(const RadioAnswer& answer) {
  if (const auto* status = std::get_if<IfReport>(&answer)) {
    states_[indexOf(SwitchedFunction::Rit)] = status->rit;
    states_[indexOf(SwitchedFunction::Xit)] = status->xit;
    states_[indexOf(SwitchedFunction::Scan)] = status->scan;
    return;
  }
  const auto* report = std::get_if<SwitchReport>(&answer);
  if (report == nullptr) return;
  // A report of a switch that has no row in the table changes nothing.
  for (const ReportedAlone& alone : kAnswersOfOneFunction) {
    if (alone.reported == report->which) states_[indexOf(alone.function)] = report->on;
  }
}

void FunctionStates::takeSent(SwitchedFunction function, bool on) {
  states_[indexOf(function)] = on;
}

std::optional<bool> FunctionStates::known(SwitchedFunction function) const {
  return states_[indexOf(function)];
}

}  // namespace quorvan
