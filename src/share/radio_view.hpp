// What the program has heard of the radio, as the shared port answers from it: the latest
// complete answer under each head a request reads, and how recent it is. The radio carries out
// what it is sent in order, so recency is counted in the commands that may change it: every
// such command written moves the view on by one step (an epoch), and every query written is
// remembered with the epoch it was written at. An answer to a query tells the radio as it was
// at that query's epoch or later; a report the radio sends unasked tells it as it was at the
// latest epoch an answer has confirmed. Only the IF report comes unasked, so an IF answer is
// dated by the unmistakable answer before it: the hub asks for it as "FL;IF;", and the panel's
// own batches ask for the filters before the IF report too. A request that arrived at some epoch is
// answered only from what is known as of that epoch or later, so no command written before it can
// have been missed, and a read that asked is answered from the answer to its own query however many
// commands follow it. The meters count only for a moment, as they move all the time. The IF
// report also tells the frequency and the mode of the VFO in use. Pure: the hub passes in the
// time and the texts.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/if_report.hpp"

namespace quorvan::share {

using Clock = std::chrono::steady_clock;
using Epoch = std::uint64_t;

enum class Fact {
  Status,      // IF: frequency, mode, VFO, split, RIT/XIT, memory channel, transmit
  Filters,     // FL
  VfoA,        // FA, or IF while VFO A is in use
  VfoB,        // FB, or IF while VFO B is in use
  TxFunction,  // FT
  Lock,        // LK
  Aip,         // MX
  SMeter,      // SM: the S-meter while receiving, the power meter while transmitting
  Memory,      // MR: a memory channel's contents
  Meter,       // RM: the reading of the meter selected on the radio (SWR, COMP or ALC)
  Pitch,       // PT: the CW pitch
};
inline constexpr std::size_t kFactCount = 11;

// The radio's query for a fact, e.g. "FB;" (the memory query names its channel elsewhere).
std::string_view queryFor(Fact fact);

class RadioView {
 public:
  // A meter reading (SM, RM) serves the reads that come this soon after it.
  static constexpr std::chrono::milliseconds kSMeterCurrentFor{250};
  // A query not answered this long is taken as lost.
  static constexpr std::chrono::milliseconds kQueryLostAfter{2000};

  // An answer the radio completed (stored form, without ";").
  void hear(std::string_view answer, Clock::time_point now);
  // A text written to the radio: its queries are on their way, its other commands move the
  // view on.
  void written(std::string_view text, Clock::time_point now);

  // The commands that may change the radio written so far.
  Epoch epoch() const { return epoch_; }
  // Whether the fact is known as of the epoch given or later (and, for a meter, fresh).
  bool knownSince(Fact fact, Epoch since, Clock::time_point now) const;
  // Whether the fact is known as of the epoch given or later, however long ago it was heard:
  // for a meter, which meter the radio has selected.
  bool reportedSince(Fact fact, Epoch since) const;
  // Whether the fact was ever heard in this run.
  bool heard(Fact fact) const { return entry(fact).heardAt.has_value(); }
  // The answer last heard (for VfoA and VfoB: the frequency in hertz as digits).
  const std::string& text(Fact fact) const { return entry(fact).text; }
  // Whether a query for the fact written at the epoch given or later is on its way.
  bool askedSince(Fact fact, Epoch since, Clock::time_point now) const;
  // The last IF report, read.
  std::optional<IfReport> status() const { return readIfReport(text(Fact::Status)); }
  // The mode digit the radio last reported for VFO A ('0') or VFO B ('1') while it was in use.
  std::optional<char> lastModeOf(char functionDigit) const;

 private:
  struct Asked {
    Epoch epoch;
    Clock::time_point at;
  };
  struct Entry {
    std::string text;
    std::optional<Clock::time_point> heardAt;
    Epoch epoch = 0;
    std::deque<Asked> asked;  // queries on their way, oldest first
  };
  Entry& entry(Fact fact) { return entries_[static_cast<std::size_t>(fact)]; }
  const Entry& entry(Fact fact) const { return entries_[static_cast<std::size_t>(fact)]; }
  void learn(Fact fact, std::string text, Epoch epoch, Clock::time_point now);
  // The epoch an answer of the fact tells of: its own query's, or the confirmed one.
  Epoch answerEpoch(Fact fact, Clock::time_point now);

  std::array<Entry, kFactCount> entries_{};
  Epoch epoch_ = 1;
  Epoch confirmed_ = 0;  // the radio is known to have carried out the commands before it
  std::optional<char> modeOfVfoA_;
  std::optional<char> modeOfVfoB_;
};

}  // namespace quorvan::share
