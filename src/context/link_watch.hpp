// Whether the radio has gone quiet although it was asked: from the first write after the last
// character received, the radio has kAnswerTime to send something. Pure: the caller gives the
// time; the waits end at deadline() so that the notice shows without anything polling.
#pragma once

#include <chrono>
#include <optional>

namespace quorvan {

class LinkWatch {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kAnswerTime{5};

  // Something was written to the radio.
  void written(TimePoint now) {
    if (!askedAt_) askedAt_ = now;
  }
  // Something was received from it.
  void heard() { askedAt_.reset(); }

  // The radio was asked kAnswerTime ago or more and has sent nothing since.
  bool silent(TimePoint now) const { return askedAt_ && now - *askedAt_ >= kAnswerTime; }
  // When it will be silent unless something arrives; none when it is silent already or was
  // not asked.
  std::optional<TimePoint> deadline(TimePoint now) const {
    if (!askedAt_ || silent(now)) return std::nullopt;
    return *askedAt_ + kAnswerTime;
  }

 private:
  std::optional<TimePoint> askedAt_;
};

}  // namespace quorvan
