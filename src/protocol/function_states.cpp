#include "protocol/function_states.hpp"

#include <cctype>
#include <string>

#include "protocol/if_parsing.hpp"

namespace quorvan {

namespace {

struct ReportedAlone {
  std::string_view head;
  SwitchedFunction function;
};

constexpr auto kAnswersOfOneFunction = std::to_array<ReportedAlone>({
    {"MX", SwitchedFunction::Aip},
    {"LK", SwitchedFunction::Lock},
    {"FS", SwitchedFunction::FineStep},
});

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
    if (lower(code[0]) == command.code[0] && lower(code[1]) == command.code[1]) return &command;
  }
  return nullptr;
}

void FunctionStates::take(SwitchedFunction function, char digit) {
  if (digit == '0' || digit == '1') states_[indexOf(function)] = digit == '1';
}

void FunctionStates::takeAnswer(std::string_view answer) {
  if (answer.starts_with("IF")) {
    // Its fields stand where they should only in an answer of the full length.
    if (answer.size() != kIfAnswerLength) return;
    const auto digitOf = [](const std::string& field) { return field.empty() ? '\0' : field[0]; };
    take(SwitchedFunction::Rit, digitOf(ritDigitOf(answer)));
    take(SwitchedFunction::Xit, digitOf(xitDigitOf(answer)));
    take(SwitchedFunction::Scan, digitOf(scanDigitOf(answer)));
    return;
  }
  if (answer.size() != 3) return;
  for (const ReportedAlone& report : kAnswersOfOneFunction) {
    if (answer.starts_with(report.head)) take(report.function, answer[2]);
  }
}

void FunctionStates::takeSent(SwitchedFunction function, bool on) {
  states_[indexOf(function)] = on;
}

std::optional<bool> FunctionStates::known(SwitchedFunction function) const {
  return states_[indexOf(function)];
}

}  // namespace quorvan
