// The radio's six on/off functions that the toggle keys switch (RIT, XIT, scan, AIP, frequency
// lock, fine step) and what is known of each: the radio's latest report of it or, where the
// radio has not reported it since, what a key last sent. The radio reports RIT, XIT and scan in
// its IF answer, AIP, lock and fine step in its MX, LK and FS answers. This file only keeps the
// facts; the keys decide what to send from them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "protocol/radio_answer.hpp"

namespace quorvan {

enum class SwitchedFunction { Rit, Xit, Scan, Aip, Lock, FineStep };

struct FunctionCommand {
  SwitchedFunction function;
  std::string_view code;  // the two letters of the key's command, lower case
  // Asked right after the command where nothing the program asks anyway would report the
  // change: the radio tells AIP and lock only when asked, and the poll after every key asks
  // for the IF answer and fine step but not for these two.
  std::string_view query;
};

inline constexpr auto kFunctionCommands = std::to_array<FunctionCommand>({
    {SwitchedFunction::Rit, "rt", ""},
    {SwitchedFunction::Xit, "xt", ""},
    {SwitchedFunction::Scan, "sc", ""},
    {SwitchedFunction::Aip, "mx", "MX;"},
    {SwitchedFunction::Lock, "lk", "LK;"},
    {SwitchedFunction::FineStep, "fs", ""},
});

// The command of a two-letter code, in either case; nullptr for any other text.
const FunctionCommand* functionCommandFor(std::string_view code);

class FunctionStates {
 public:
  // A completed answer, read. An IF report tells RIT, XIT and scan; an MX, LK or FS answer its
  // function. Anything else tells nothing.
  void takeAnswer(const RadioAnswer& answer);
  // A key has sent the function on or off.
  void takeSent(SwitchedFunction function, bool on);
  // On or off as last known; nothing when neither the radio nor a key has told.
  std::optional<bool> known(SwitchedFunction function) const;

 private:
  std::array<std::optional<bool>, kFunctionCommands.size()> states_{};
};

}  // namespace quorvan
