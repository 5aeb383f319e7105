// The layouts of the TS-450S's answers: for each head, how many characters follow it and which
// characters may stand at each place. The program believes only answers in these layouts; a
// line fault, a wrong speed or a radio of another kind gives answers it does not. Pure: no
// state, no I/O.
#pragma once

#include <string_view>

namespace quorvan {

// Whether a complete answer (head and parameters, without the closing ";") has the layout the
// radio gives answers under its head.
bool hasRadioLayout(std::string_view answer);

}  // namespace quorvan
