// What the program has written to the radio and the radio has not had yet, in the order it was
// written. Writing only posts a letter here; the program's one wait sends the letters, each as
// soon as clear-to-send allows (behind those on their way, which the device sends in turn), and
// looks again after a short while when the radio holds it off or the line still carries them.
// A letter is delivered once it has left on the line; a failure of the port fails the letters
// it meets. Sending never runs anything but the outcome given for each letter, after the
// outbox's own bookkeeping is done: an outcome may post further letters.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "platform/serial_port.hpp"

namespace quorvan {

// Who wrote a letter, for what becomes of it: 0 for the panel's own, any other number for the
// writer that gave it (a service numbers its letters itself).
using LetterTicket = std::uint64_t;

struct Letter {
  std::string text;
  LetterTicket ticket = 0;
};

class RadioOutbox {
 public:
  // What became of a letter: delivered (failure null) or failed.
  using Outcome = std::function<void(const Letter&, const Failure*)>;

  void post(Letter letter) { waiting_.push_back(std::move(letter)); }
  // No letter waits or is on its way.
  bool empty() const { return waiting_.empty() && onTheirWay_.empty(); }
  // Takes every letter out, those on their way first (the port is about to close).
  std::vector<Letter> takeAll();

  // Sends what the port takes now, and tells the outcome of every letter it delivers or fails,
  // in order. A failure of the port fails the letter it meets, those on their way with it, and
  // the letters behind it; what the port does next is tried afresh with the next letter posted.
  void send(SerialPort& port, const Outcome& outcome);

 private:
  std::deque<Letter> waiting_;     // not yet put to the device
  std::deque<Letter> onTheirWay_;  // put, not yet left on the line
};

}  // namespace quorvan
