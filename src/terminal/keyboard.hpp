// The keyboard: the raw bytes of the terminal's input, read only when they are there, and
// decoded into keys. The terminal's input ending (the terminal closed) ends the program as a
// hang-up would.
#pragma once

#include <optional>
#include <string>

#include "terminal/key_decoder.hpp"

namespace quorvan {

class Keyboard {
 public:
  using TimePoint = KeyDecoder::TimePoint;

  // fd: the terminal's input, left in its blocking mode (it is shared with child processes).
  // metaKey: the terminal may send Alt with a letter as the letter with its eighth bit set.
  Keyboard(int fd, KeyDecoder::Encoding encoding, bool metaKey = false)
      : fd_(fd), decoder_(encoding, metaKey) {}

  int fd() const { return fd_; }

  // Reads and decodes whatever input is there, without blocking, and returns the bytes read.
  // Throws TerminationRequest{SIGHUP} when the input has ended.
  std::string readAvailable(TimePoint now);

  // Settles a lone ESC whose delay has passed.
  void releaseDue(TimePoint now) { decoder_.releaseDue(now); }
  std::optional<TimePoint> releaseDeadline() const { return decoder_.releaseDeadline(); }

  bool hasKey() const { return decoder_.hasKey(); }
  std::optional<KeyCode> takeKey() { return decoder_.takeKey(); }
  // Forgets the keys decoded and not taken, and a key whose bytes are still arriving.
  void forgetKeys() { decoder_.forget(); }

 private:
  int fd_;
  KeyDecoder decoder_;
};

}  // namespace quorvan
