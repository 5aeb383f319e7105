// What the program has heard of the radio, as the shared port answers from it: the latest
// complete answer under each head a request reads, as the receive side read it (protocol/
// radio_answer), and how recent it is. The panel keeps its own latest reports; the view keeps its
// own, as it takes a report only when it tells the radio as it is (not an answer older than what
// it knows, nor the report of the other VFO selected for a moment). The radio carries out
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
// report also tells the frequency and the mode of the VFO in use; a VFO's mode stays known while
// it is not in use, until a command that may change a VFO's mode is written (MD, or one the view
// does not know). A report asked while the other VFO is selected for a moment (an FL query between
// two VFO selections of one text, "FR1;FL;IF;FR0;") tells that VFO only, not where the radio
// stays. How long the radio takes to answer is measured, and a query is waited for a multiple of
// its recent answer times. Pure: the hub passes in the time, the answers and the texts written.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/radio_answer.hpp"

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
  // A query not answered this long is taken as lost (and asked again when needed), however fast
  // the radio answered before; its late answer is still its own for a while, and tells the
  // radio's pace in any case.
  static constexpr std::chrono::milliseconds kQueryLostAfter{2000};
  // A query is waited for this many times the radio's longest recent answer time, between
  // kQueryLostAfter and kLongestAnswerWait.
  static constexpr int kAnswerTimesWaited = 3;
  static constexpr std::chrono::milliseconds kLongestAnswerWait{10000};
  // The answers whose times count as recent.
  static constexpr std::size_t kRecentAnswers = 8;
  // A query's answer is still taken as its own this many waits after it was written; later, the
  // radio is taken to have dropped it.
  static constexpr int kAnswersMatchedFor = 2;

  // An answer the radio completed, read (protocol/radio_answer).
  void hear(const RadioAnswer& answer, Clock::time_point now);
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
  // What the answer last heard of the fact says: the report under its head (for VfoA and VfoB a
  // VfoFrequency, also when an IF report told it); nullptr before one was heard.
  template <class Report>
  const Report* report(Fact fact) const {
    return std::get_if<Report>(&entry(fact).report);
  }
  // Whether a query for the fact written at the epoch given or later is on its way.
  bool askedSince(Fact fact, Epoch since, Clock::time_point now) const;
  // The last IF report.
  std::optional<IfReport> status() const {
    const IfReport* r = report<IfReport>(Fact::Status);
    return r != nullptr ? std::optional<IfReport>(*r) : std::nullopt;
  }
  // When the last query for the fact written at the epoch given or later is to be taken as lost
  // (askedSince false from then on), at the radio's present pace; none when none is on its way.
  std::optional<Clock::time_point> askedLostAt(Fact fact, Epoch since) const;
  // The mode digit the radio last reported for VFO A ('0') or VFO B ('1') while it was in use.
  std::optional<char> lastModeOf(char functionDigit) const;
  // The same, only while it is known as of the epoch given: no command that may change a VFO's
  // mode was written between that report and the epoch.
  std::optional<char> modeOfVfoSince(char functionDigit, Epoch since) const;
  // The VFO the radio is on after the commands written so far ('0', '1', '2'), as far as the
  // view knows: the last VFO selection written, or the radio's report when it is as new.
  std::optional<char> vfoInUse() const;
  // Whether a command that may change the mode of VFO A ('0') or VFO B ('1') was written at the
  // epoch given or later: a mode command while that VFO was in use (or while it was not known
  // which one was), or a command the view does not know.
  bool vfoModeSetSince(char functionDigit, Epoch since) const;
  // The mode digit the radio reported for the VFO as of the epoch given or later; none when no
  // report of it is that recent.
  std::optional<char> vfoModeReportedSince(char functionDigit, Epoch since) const;
  // Whether the last IF report heard told the other VFO, selected for a moment.
  bool lastReportMomentary() const { return lastReportMomentary_; }
  // How long a query is waited for: kAnswerTimesWaited times the longest of the recent answer
  // times, within kQueryLostAfter and kLongestAnswerWait.
  Clock::duration answerWait() const;
  // The fastest answer the radio gave in this run (zero before the first).
  Clock::duration fastestAnswer() const { return fastestAnswer_.value_or(Clock::duration{}); }
  // When the radio last completed an answer of any kind.
  Clock::time_point lastAnswerAt() const { return lastAnswerAt_; }

 private:
  struct Asked {
    Epoch epoch;
    Clock::time_point at;
    bool momentary = false;  // asked while the other VFO is selected for a moment
  };
  struct VfoMode {
    char digit;
    Epoch epoch;
  };
  struct Entry {
    RadioAnswer report;
    std::optional<Clock::time_point> heardAt;
    Epoch epoch = 0;
    std::deque<Asked> asked;             // queries on their way, oldest first
    std::deque<Clock::time_point> lost;  // when the queries taken as lost were written
  };
  Entry& entry(Fact fact) { return entries_[static_cast<std::size_t>(fact)]; }
  const Entry& entry(Fact fact) const { return entries_[static_cast<std::size_t>(fact)]; }
  void learn(Fact fact, const RadioAnswer& report, Epoch epoch, Clock::time_point now);
  // The query an answer of the fact answers, taken off its queue (none: a report of the radio's
  // own, or an answer whose query was taken as lost).
  std::optional<Asked> answered(Fact fact, Clock::time_point now);
  // The epoch an answer of the fact tells of: its own query's, or the confirmed one.
  Epoch answerEpoch(Fact fact, const std::optional<Asked>& query) const;
  void learnMode(char functionDigit, char modeDigit, Epoch epoch);
  void noteAnswerTime(Clock::duration took);

  std::array<Entry, kFactCount> entries_{};
  Epoch epoch_ = 1;
  Epoch confirmed_ = 0;  // the radio is known to have carried out the commands before it
  std::array<std::optional<VfoMode>, 2> vfoModes_{};  // VFO A, VFO B
  // The epochs at which commands that may change a VFO's mode were written, oldest first, the
  // newest kModeChangesKept of them; the latest dropped.
  static constexpr std::size_t kModeChangesKept = 256;
  std::deque<Epoch> modeChanges_;
  std::optional<Epoch> modesTrimmedUpTo_;
  // The last VFO selection written ("FR1;"), and at which epoch.
  struct Selection {
    char functionDigit;
    Epoch epoch;
  };
  std::optional<Selection> selected_;
  // For VFO A and VFO B: the epoch of the last command written that may have changed its mode.
  std::array<std::optional<Epoch>, 2> vfoModeSetAt_{};
  bool nextReportMomentary_ = false;
  bool lastReportMomentary_ = false;
  std::deque<Clock::duration> answerTimes_;  // the recent ones, oldest first
  std::optional<Clock::duration> fastestAnswer_;
  Clock::time_point lastAnswerAt_{};
};

}  // namespace quorvan::share
