// The values the radio's answers can hold, beyond their shape: the frequencies its dial reaches,
// the zero frequency that only an empty memory channel reports, the tones it has. An answer in
// the radio's shape with a value no TS-450S can report (a digit changed on the line, a wrong
// speed that still gave digits) is as little the radio's word as a garbled one. Only values with
// a plain rule are checked: a filter code, a pitch or a reading the panel's tables do not know
// may still be the radio's, and is shown as it came. The dial's ends and the tones are the
// radio's facts (radio_facts). Pure: no state, no I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

// Why an answer whose shape is the radio's (its head, its length, digits where it has digits)
// holds a value the radio cannot report, in words ("IF frequency 145000000 Hz is beyond the
// radio's dial (30 MHz at most)"); none when every value is one the radio gives. The answer is
// as the radio sent it, without ";".
std::optional<std::string> valueFault(std::string_view answer);

}  // namespace quorvan
