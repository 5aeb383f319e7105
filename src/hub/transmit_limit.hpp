// The transmit time limit: a keying the program made (a "TX;" it wrote, for the panel's F10 or
// for a client of either shared port) is ended with "RX;" once it has lasted the limit, and the
// panel says so for a moment. The count starts at a keying that finds none being counted (a
// keying while the transmitter is keyed does not start it again), and ends when "RX;" is written
// for anyone, or when the radio reports receiving in an IF report that tells the radio as it was
// after the keying (dated as the shared port's view dates it). A transmission the program did not
// key (the microphone's PTT, which the radio reports) is not counted: the operator's own hand
// holds it and lets it go. One limit serves every run of the program: a restart leaves the radio
// keyed, so the count goes on. Nothing is sent before the limit, and nothing without it, but for
// the program's end: when it quits or is ended by a signal while a keying it made stands, "RX;"
// is sent before the port closes, since nothing would watch the transmitter after it.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "context/transmit_guard.hpp"
#include "hub/radio_view.hpp"

namespace quorvan::share {

class TransmitLimit : public TransmitGuard {
 public:
  // limit: zero for none.
  explicit TransmitLimit(std::chrono::seconds limit) : limit_(limit) {}

  void radioWritten(std::string_view text, TimePoint now) override;
  void answerCompleted(const RadioAnswer& answer, TimePoint now) override;
  std::optional<TimePoint> nextDeadline(Context& ctx) const override;
  void serve(Context& ctx) override;
  // A keying the program made is never left standing when it ends, limit or none.
  void runEnding(Context& ctx) override;

 private:
  struct Keying {
    TimePoint at;
    Epoch epoch;  // the view's, once the text that keyed was written
  };

  bool limited() const { return keying_ && limit_ > std::chrono::seconds::zero(); }

  std::chrono::seconds limit_;
  RadioView view_;
  std::optional<Keying> keying_;  // the keying that stands (counted when there is a limit)
};

}  // namespace quorvan::share
