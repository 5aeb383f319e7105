#include "protocol/answer_assembly.hpp"

#include <algorithm>

#include "protocol/answer_layouts.hpp"

namespace quorvan {

namespace {

// The answer as the radio sent it: the stored form has "*" for each space.
std::string radioForm(std::string_view stored) {
  std::string text(stored);
  std::replace(text.begin(), text.end(), '*', ' ');
  return text;
}

// The answer in rxBuffer is complete: read it when it is one the radio gives, forget it when not.
void settle(Reception& reception) {
  std::string& answer = reception.rxBuffer;
  reception.refused.reset();
  reception.answer = std::monostate{};
  if (answer.empty()) return;
  const std::string sent = radioForm(answer);
  if (auto fault = answerFault(sent)) {
    reception.refused = RefusedAnswer{sent + ";", std::move(*fault)};
    answer.clear();
    return;
  }
  reception.answer = readAnswer(answer);
  reception.reports.take(reception.answer);
}

}  // namespace

std::string refusalNote(const RefusedAnswer& refused) {
  return "not believed: \"" + refused.answer + "\" (" + refused.fault + ")";
}

bool takeCharacter(Reception& reception, char ch) {
  if (ch == ';') {
    settle(reception);
    return true;
  }
  if (ch == ' ') ch = '*';
  if (reception.rxBuffer.size() >= kRxBufferLimit) reception.rxBuffer.clear();
  reception.rxBuffer += ch;
  return false;
}

}  // namespace quorvan
