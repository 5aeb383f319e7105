// What the radio has told us: the answer being received (RxBuffer), the answer just completed,
// read (protocol/radio_answer), and the latest reports the panel keeps (protocol/radio_reports).
// Answers are collected without their ";" and with every space replaced by "*", so fields keep
// their positions.
//
// Only a whole answer in the radio's own layout is believed (protocol/answer_layouts): it is read,
// once, when its ";" arrives. Until then, and whenever an answer turns out to be malformed (too
// short, too long, a letter where the radio puts a digit, a mode the radio does not have, a
// frequency off its dial), the reports keep the last good answer's word, and the malformed one is
// handed on as an empty answer, so that nothing is painted from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/radio_answer.hpp"
#include "protocol/radio_reports.hpp"

namespace quorvan {

// The longest answer the radio sends is under 40 characters. A radio (or a line fault) that
// sends characters without ever sending ";" must not grow memory without bound: past this many
// characters the partial answer is thrown away and collection starts again.
inline constexpr std::size_t kRxBufferLimit = 256;

// An answer not believed, as the radio sent it (with its ";"), and why, in words.
struct RefusedAnswer {
  std::string answer;
  std::string fault;
};

// The note a byte trace keeps of it: not believed: "IF00145000000...;" (IF frequency 145000000
// Hz is beyond the radio's dial (30 MHz at most)).
std::string refusalNote(const RefusedAnswer& refused);

struct Reception {
  std::string rxBuffer;
  // The answer just completed, read; std::monostate when it was empty or not believed.
  RadioAnswer answer;
  RadioReports reports;
  // The answer just completed, when it was not believed; none when it was.
  std::optional<RefusedAnswer> refused;
};

// Adds one received character to the answer being assembled. Returns true when the character
// is ";": rxBuffer then holds the completed answer, to be processed, `answer` what it says, and
// the reports have taken it; a malformed answer is not read, leaves rxBuffer empty and stands in
// `refused`. The ";" itself is stored nowhere.
bool takeCharacter(Reception& reception, char ch);

}  // namespace quorvan
