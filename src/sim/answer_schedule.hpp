// When each answer character may go out on the line: not before its answer is ready (the answer
// delay after the command's ';'), in order, and, when paced, no faster than 4800 baud 8N2
// (11 bits a character). Pure: time is passed in.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace quorvan::sim {

class AnswerSchedule {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // One character at 4800 baud: start bit, 8 data bits, 2 stop bits.
  static constexpr std::chrono::nanoseconds kCharacterTime{11'000'000'000 / 4800};
  static constexpr std::size_t kDefaultLimit = 64 * 1024;

  explicit AnswerSchedule(bool paced, std::size_t limit = kDefaultLimit);

  // Queues the text to start going out at readyAt (after everything queued before it). Returns
  // false, dropping the text, when the queue would hold more than the limit.
  bool add(std::string text, TimePoint readyAt);

  // The characters whose time has come by now, in order.
  std::string takeDue(TimePoint now);

  // When the next character may go out; nothing when the queue is empty.
  std::optional<TimePoint> nextDueTime() const;

  std::size_t queuedBytes() const { return queuedBytes_; }

 private:
  struct Entry {
    std::string text;
    std::size_t sent = 0;
    TimePoint readyAt;
  };

  TimePoint startOf(const Entry& entry) const;

  bool paced_;
  std::size_t limit_;
  std::deque<Entry> entries_;
  std::size_t queuedBytes_ = 0;
  TimePoint lineFreeAt_ = TimePoint::min();  // when the last paced character has gone
};

}  // namespace quorvan::sim
