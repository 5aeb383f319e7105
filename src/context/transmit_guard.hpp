// A guard on the transmitter that the Context runs whether or not the radio is shared: it hears
// every text the program writes to the radio and every answer the radio completes, and it is
// served at the program's one wait, in the pauses inside the answer handling too, so that it
// acts at its own time however the program is waiting. The Context's waits end when its time
// comes. What it does (the transmit time limit) lives further up, in hub/transmit_limit.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "protocol/radio_answer.hpp"

namespace quorvan {

class Context;

// The longest a keying the program made may last before "RX;" is sent, unless the settings
// say otherwise; zero stands for no limit.
inline constexpr std::chrono::seconds kDefaultTransmitLimit{600};
inline constexpr std::chrono::seconds kLongestTransmitLimit{3600};

class TransmitGuard {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~TransmitGuard() = default;

  // A text the program has just written to the radio (by the panel or for a client).
  virtual void radioWritten(std::string_view text, TimePoint now) = 0;
  // An answer the radio has just completed, read.
  virtual void answerCompleted(const RadioAnswer& answer, TimePoint now) = 0;
  // When serve() must run next, or none.
  virtual std::optional<TimePoint> nextDeadline(Context& ctx) const = 0;
  // Does what has fallen due; it may write to the radio.
  virtual void serve(Context& ctx) = 0;
  // The program is about to end (the radio port closes next, and nothing will watch the
  // transmitter after it): a keying the program made that still stands is ended.
  virtual void runEnding(Context& ctx) { static_cast<void>(ctx); }
};

}  // namespace quorvan
