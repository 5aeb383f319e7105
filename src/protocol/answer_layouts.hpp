// Whether an answer has the layout the radio gives it: the length of each kind of answer and the
// positions where digits stand. Pure: text in, yes or no out.
#pragma once

#include <string_view>

namespace quorvan {

// Whether a complete answer (head and parameters, without the closing ";") has the
// layout the radio gives answers under its head.
bool hasRadioLayout(std::string_view answer);

}  // namespace quorvan
