// Releasing queued answer characters as their time comes.
#include "sim/answer_schedule.hpp"

#include <algorithm>

namespace quorvan::sim {

AnswerSchedule::AnswerSchedule(bool paced, std::size_t limit) : paced_(paced), limit_(limit) {}

bool AnswerSchedule::add(std::string text, TimePoint readyAt) {
  if (text.empty()) return true;
  // The limit counts only bytes not yet taken; filling the queue exactly to the limit is still
  // accepted.
  if (queuedBytes_ + text.size() > limit_) return false;
  queuedBytes_ += text.size();
  entries_.push_back({std::move(text), 0, readyAt});
  return true;
}

AnswerSchedule::TimePoint AnswerSchedule::startOf(const Entry& entry) const {
  return paced_ ? std::max(entry.readyAt, lineFreeAt_) : entry.readyAt;
}

std::string AnswerSchedule::takeDue(TimePoint now) {
  std::string due;
  while (!entries_.empty()) {
    Entry& entry = entries_.front();
    const TimePoint start = startOf(entry);
    if (start > now) break;
    std::size_t count = entry.text.size() - entry.sent;
    if (paced_) {
      // The first character goes at start itself, hence the + 1. With 5 ms elapsed and 2,291,666
      // ns a character, 2 + 1 = 3 characters are due, and the line is free again 6,874,998 ns
      // after start.
      const auto fit = static_cast<std::size_t>((now - start) / kCharacterTime) + 1;
      count = std::min(count, fit);
      lineFreeAt_ = start + kCharacterTime * static_cast<long>(count);
    }
    due.append(entry.text, entry.sent, count);
    entry.sent += count;
    queuedBytes_ -= count;
    // An entry with characters left must stay at the front, since later answers may not overtake
    // it.
    if (entry.sent < entry.text.size()) break;
    entries_.pop_front();
  }
  return due;
}

std::optional<AnswerSchedule::TimePoint> AnswerSchedule::nextDueTime() const {
  if (entries_.empty()) return std::nullopt;
  return startOf(entries_.front());
}

}  // namespace quorvan::sim
