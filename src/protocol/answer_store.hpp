// What the radio has told us: the answer being received (RxBuffer) and the latest answer under
// each of the heads the program keeps (AnswerStore). Answers are stored without their ";" and
// with every space replaced by "*", so fields keep their positions.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

enum class AnswerHead { IF, FL, SM, PT, SL, SH, RM, MR };

class AnswerStore {
 public:
  static constexpr std::array<std::string_view, 8> kHeads = {"IF", "FL", "SM", "PT",
                                                             "SL", "SH", "RM", "MR"};

  const std::string& slot(AnswerHead head) const { return slots_[static_cast<int>(head)]; }
  std::string& slot(AnswerHead head) { return slots_[static_cast<int>(head)]; }
  const std::string& ifText() const { return slot(AnswerHead::IF); }

  // The slot whose head the text starts with, if any.
  static std::optional<AnswerHead> headOf(std::string_view text);

 private:
  std::array<std::string, 8> slots_{};
};

// The longest answer the radio sends is under 40 characters. A radio (or a line fault) that
// sends characters without ever sending ";" must not grow memory without bound: past this many
// characters the partial answer is thrown away and collection starts again.
inline constexpr std::size_t kRxBufferLimit = 256;

struct Reception {
  std::string rxBuffer;
  AnswerStore answers;
};

// Adds one received character to the answer being assembled. Returns true when the character
// is ";" (the answer in rxBuffer is complete and must be processed); the ";" is stored nowhere.
bool takeCharacter(Reception& reception, char ch);

}  // namespace quorvan
