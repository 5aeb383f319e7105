// The layouts of the TS-450S's answers: for each head, how many characters follow it, which
// characters may stand at each place, and which values the radio can report there
// (protocol/answer_values). The program believes only answers in these layouts; a line fault, a
// wrong speed or a radio of another kind gives answers it does not. Pure: no state, no I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

// Why a complete answer (head and parameters, as the radio sent it, without the closing ";") is
// not one the radio gives, in printable words that name the field at fault ("IF mode digit 8 is
// not one of the radio's modes (1 to 7, 9; 0 for an empty channel)", "IF answer of 12
// characters, where the radio gives 37"); none when it is one.
std::optional<std::string> answerFault(std::string_view answer);

// Whether a complete answer has the layout the radio gives answers under its head.
bool hasRadioLayout(std::string_view answer);

}  // namespace quorvan
