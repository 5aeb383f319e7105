/*
 * Collects the radio's characters in one buffer and mirrors the growing text into the slot its
 * head names.
 */
#include "protocol/answer_store.hpp"

namespace quorvan {

std::optional<AnswerHead> AnswerStore::headOf(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const std::string_view head = text.substr(0, 2);
  for (std::size_t i = 0; i < kHeads.size(); ++i) {
    // The index becomes the enum value, so kHeads must keep AnswerHead's order.
    if (kHeads[i] == head) return static_cast<AnswerHead>(i);
  }
  return std::nullopt;
}

bool takeCharacter(Reception& reception, char ch) {
  if (ch == ';') return true;
  if (ch == ' ') ch = '*';
  if (reception.rxBuffer.size() >= kRxBufferLimit) reception.rxBuffer.clear();
  reception.rxBuffer += ch;
  if (auto head = AnswerStore::headOf(reception.rxBuffer)) {
    // From the second character on, a partial answer replaces the previous complete one.
    reception.answers.slot(*head) = reception.rxBuffer;
  }
  return false;
}

}  // namespace quorvan
