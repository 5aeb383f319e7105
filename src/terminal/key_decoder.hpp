// Turns the bytes a terminal sends for keys into the program's KeyCodes: plain characters,
// Enter, Esc and Backspace, the escape sequences of function, cursor and editing keys (xterm,
// tmux, rxvt and the Linux console), Alt with a letter, and UTF-8 characters as code-page-437
// bytes. Alt with a letter comes as ESC and the letter (VTE, rxvt-unicode, tmux, xterm asked for
// it), or, from a terminal with a meta key, as the letter with its eighth bit set (xterm's
// default: Alt-T is "ô", c3 b4 in UTF-8 or the byte f4 in other locales); such a character is
// kept as a character that is also the Alt key (KeyCode::metaAltScan), and a byte that is no
// UTF-8 at all is the Alt key alone. Pure: bytes come in with the time they were read; nothing here
// reads a device or a clock. A lone ESC (or a sequence cut short) is settled only when no further
// byte has come for kSettleDelay, so the caller must call releaseDue() by releaseDeadline().
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/key_code.hpp"

namespace quorvan {

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  static constexpr std::chrono::milliseconds kSettleDelay{25};

  // How bytes of 128 and above are read: as UTF-8, or each as the Latin-1 character of that
  // number (for terminals in other locales).
  enum class Encoding { Utf8, Latin1 };

  // metaKey: the terminal has a meta key that sets a letter's eighth bit (terminfo's km).
  explicit KeyDecoder(Encoding encoding = Encoding::Utf8, bool metaKey = false)
      : encoding_(encoding), metaKey_(metaKey) {}

  // Adds bytes read at `now`. Bytes left waiting from an earlier feed are settled first when
  // the delay had passed before these arrived.
  void feed(std::string_view bytes, TimePoint now);

  // Settles the waiting bytes when kSettleDelay has passed since the last byte: a lone ESC
  // becomes Esc, ESC O becomes Alt-O, anything else incomplete is dropped.
  void releaseDue(TimePoint now);
  // When releaseDue() must be called next; empty when no bytes are waiting.
  std::optional<TimePoint> releaseDeadline() const;

  bool hasKey() const { return !keys_.empty(); }
  std::optional<KeyCode> takeKey();
  // Forgets the keys decoded and not taken, and the bytes of one still arriving.
  void forget();

 private:
  void decodeWaiting(TimePoint now);

  Encoding encoding_;
  bool metaKey_;
  std::string waiting_;
  TimePoint lastByte_{};
  std::optional<TimePoint> carriageReturnAt_;
  bool skippingSequence_ = false;
  std::deque<KeyCode> keys_;
};

}  // namespace quorvan
