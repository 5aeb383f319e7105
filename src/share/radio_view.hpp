// What the program has heard of the radio, as the server answers from it: the latest complete
// answer under each head a request reads, when it arrived, whether it is still current, and
// whether a query for it is on its way. A report is current from its arrival until a command
// that may change the radio is written (the panel's keys, a client's set, the memory loader);
// the S-meter only for a moment, as it moves all the time. The IF report also tells the
// frequency of the VFO in use. Pure: the server passes in the time and the texts.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan::share {

using Clock = std::chrono::steady_clock;

enum class Fact {
  Status,      // IF: frequency, mode, VFO, split, RIT/XIT, memory channel, transmit
  Filters,     // FL
  VfoA,        // FA, or IF while VFO A is in use
  VfoB,        // FB, or IF while VFO B is in use
  TxFunction,  // FT
  Lock,        // LK
  Aip,         // MX
  SMeter,      // SM
};
inline constexpr std::size_t kFactCount = 8;

// The radio's query for a fact, e.g. "FB;".
std::string_view queryFor(Fact fact);

class RadioView {
 public:
  // An S-meter reading serves the reads that come this soon after it.
  static constexpr std::chrono::milliseconds kSMeterCurrentFor{250};
  // A query not answered this long is taken as lost.
  static constexpr std::chrono::milliseconds kQueryLostAfter{2000};

  // An answer the radio completed (stored form, without ";").
  void hear(std::string_view answer, Clock::time_point now);
  // A text written to the radio: its queries are on their way, its other commands make every
  // report stale.
  void written(std::string_view text, Clock::time_point now);

  bool current(Fact fact, Clock::time_point now) const;
  // Whether the fact was ever heard in this run.
  bool heard(Fact fact) const { return entry(fact).heardAt.has_value(); }
  // The answer last heard (for VfoA and VfoB: the frequency in hertz as digits).
  const std::string& text(Fact fact) const { return entry(fact).text; }
  // Whether a query for it was written and has not been answered or lost.
  bool asked(Fact fact, Clock::time_point now) const;
  void markAsked(Fact fact, Clock::time_point now) { entry(fact).askedAt = now; }

 private:
  struct Entry {
    std::string text;
    std::optional<Clock::time_point> heardAt;
    bool current = false;
    std::optional<Clock::time_point> askedAt;
  };
  Entry& entry(Fact fact) { return entries_[static_cast<std::size_t>(fact)]; }
  const Entry& entry(Fact fact) const { return entries_[static_cast<std::size_t>(fact)]; }
  void learn(Fact fact, std::string text, Clock::time_point now);

  std::array<Entry, kFactCount> entries_{};
};

}  // namespace quorvan::share
