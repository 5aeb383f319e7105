#include "hub/radio_view.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "protocol/radio_commands.hpp"

namespace quorvan::share {

namespace {

struct FactHead {
  Fact fact;
  std::string_view head;
  std::string_view query;
};
constexpr std::array<FactHead, kFactCount> kHeads = {{
    // The filters first: their answer dates the report that follows it.
    {Fact::Status, "IF", "FL;IF;"},
    {Fact::Filters, "FL", "FL;"},
    {Fact::VfoA, "FA", "FA;"},
    {Fact::VfoB, "FB", "FB;"},
    {Fact::TxFunction, "FT", "FT;"},
    {Fact::Lock, "LK", "LK;"},
    {Fact::Aip, "MX", "MX;"},
    {Fact::SMeter, "SM", "SM;"},
    {Fact::Memory, "MR", ""},
    {Fact::Meter, "RM", "RM;"},
    {Fact::Pitch, "PT", "PT;"},
}};

// The commands that only read: written without parameters they change nothing.
constexpr std::array<std::string_view, 22> kReadHeads = {
    "IF", "FA", "FB", "FT", "FR", "FL", "PT", "FS", "MX", "LK", "SM",
    "RM", "ID", "MD", "MC", "AI", "TN", "TO", "SL", "SH", "RT", "XT"};

// The commands that cannot change the mode of either VFO: tuning, selecting, switches, offsets,
// memory channels. Any other (MD, or one not known here) may.
constexpr std::array<std::string_view, 31> kKeepsVfoModes = {
    "FA", "FB", "FR", "FT", "FL", "RU", "RD", "RC", "RT", "XT", "TX", "RX", "LK", "MX", "FS", "SC",
    "PT", "TN", "TO", "MC", "MR", "MW", "AI", "VR", "RM", "UP", "DN", "SM", "ID", "SL", "SH"};

const FactHead* factOfHead(std::string_view head) {
  for (const FactHead& h : kHeads) {
    if (h.head == head) return &h;
  }
  return nullptr;
}

// The fact an answer tells, if any.
std::optional<Fact> factOf(const RadioAnswer& answer) {
  if (std::holds_alternative<IfReport>(answer)) return Fact::Status;
  if (std::holds_alternative<FilterReport>(answer)) return Fact::Filters;
  if (const auto* vfo = std::get_if<VfoFrequency>(&answer)) {
    return vfo->vfo == Vfo::A ? Fact::VfoA : Fact::VfoB;
  }
  if (const auto* function = std::get_if<FunctionReport>(&answer)) {
    if (function->transmit) return Fact::TxFunction;
  }
  if (const auto* on = std::get_if<SwitchReport>(&answer)) {
    if (on->which == RadioSwitch::Lock) return Fact::Lock;
    if (on->which == RadioSwitch::Aip) return Fact::Aip;
  }
  if (std::holds_alternative<SMeterReport>(answer)) return Fact::SMeter;
  if (std::holds_alternative<MemoryReport>(answer)) return Fact::Memory;
  if (std::holds_alternative<MeterReport>(answer)) return Fact::Meter;
  if (std::holds_alternative<PitchReport>(answer)) return Fact::Pitch;
  return std::nullopt;
}

}  // namespace

std::string_view queryFor(Fact fact) {
  return kHeads[static_cast<std::size_t>(fact)].query;
}

void RadioView::learn(Fact fact, const RadioAnswer& report, Epoch epoch, Clock::time_point now) {
  Entry& e = entry(fact);
  // An answer older than what is known already (a query that crossed a later one) tells less.
  if (e.heardAt && epoch < e.epoch) return;
  e.report = report;
  e.heardAt = now;
  e.epoch = epoch;
}

void RadioView::learnMode(char functionDigit, char modeDigit, Epoch epoch) {
  std::optional<VfoMode>& known = vfoModes_[functionDigit == '0' ? 0 : 1];
  if (known && epoch < known->epoch) return;
  known = VfoMode{modeDigit, epoch};
}

std::optional<RadioView::Asked> RadioView::answered(Fact fact, Clock::time_point now) {
  Entry& e = entry(fact);
  std::deque<Asked>& asked = e.asked;
  // A query taken as lost is asked again, but its late answer, which comes in its turn, is still
  // its own for a while: the radio may only be slow (queued behind a run of its own reports).
  const Clock::duration lostAfter = answerWait() * kAnswersMatchedFor;
  while (!asked.empty() && now - asked.front().at >= lostAfter) {
    e.lost.push_back(asked.front().at);
    if (e.lost.size() > kRecentAnswers) e.lost.pop_front();
    asked.pop_front();
  }
  if (fact == Fact::Status) {
    // The radio sends IF reports unasked too, so an IF answer cannot be matched to its query.
    // Queries the confirmed epoch covers have had their answers.
    while (!asked.empty() && asked.front().epoch <= confirmed_) asked.pop_front();
    return std::nullopt;
  }
  if (asked.empty()) {
    // The late answer of a query taken as lost: it tells of no query's epoch, but of the
    // radio's pace.
    while (!e.lost.empty() && now - e.lost.front() >= kLongestAnswerWait) e.lost.pop_front();
    if (!e.lost.empty()) {
      noteAnswerTime(now - e.lost.front());
      e.lost.pop_front();
    }
    return std::nullopt;
  }
  const Asked query = asked.front();
  asked.pop_front();
  noteAnswerTime(now - query.at);
  return query;
}

void RadioView::noteAnswerTime(Clock::duration took) {
  answerTimes_.push_back(took);
  if (answerTimes_.size() > kRecentAnswers) answerTimes_.pop_front();
  if (!fastestAnswer_ || took < *fastestAnswer_) fastestAnswer_ = took;
}

Epoch RadioView::answerEpoch(Fact fact, const std::optional<Asked>& query) const {
  // An IF report tells of the epoch an unmistakable answer before it confirmed.
  if (fact == Fact::Status || !query) return confirmed_;
  return query->epoch;
}

void RadioView::hear(const RadioAnswer& answer, Clock::time_point now) {
  lastAnswerAt_ = now;
  const std::optional<Fact> fact = factOf(answer);
  if (!fact) return;
  if (const auto* report = std::get_if<IfReport>(&answer)) {
    answered(Fact::Status, now);
    const Epoch epoch = answerEpoch(Fact::Status, std::nullopt);
    lastReportMomentary_ = std::exchange(nextReportMomentary_, false);
    // A report of the other VFO, selected for a moment, tells that VFO, not the radio's state.
    if (!lastReportMomentary_) learn(Fact::Status, answer, epoch, now);
    if (report->function == RadioFunction::VfoA || report->function == RadioFunction::VfoB) {
      const bool onA = report->function == RadioFunction::VfoA;
      learn(onA ? Fact::VfoA : Fact::VfoB, VfoFrequency{onA ? Vfo::A : Vfo::B, report->hertz},
            epoch, now);
      learnMode(codeOf(report->function), codeOf(report->mode), epoch);
    }
    return;
  }
  const std::optional<Asked> query = answered(*fact, now);
  const Epoch epoch = answerEpoch(*fact, query);
  if (query) confirmed_ = std::max(confirmed_, epoch);
  // The report after an FL answer asked with the other VFO selected tells that VFO.
  nextReportMomentary_ = *fact == Fact::Filters && query && query->momentary;
  learn(*fact, answer, epoch, now);
}

void RadioView::written(std::string_view text, Clock::time_point now) {
  const std::vector<std::string> commands = commandsOf(text);
  // The VFO selections of the text: a query between two of them is asked of the VFO selected
  // for a moment.
  const auto selects = [&](std::size_t i) {
    return commands[i].size() == 3 && commands[i].starts_with("FR");
  };
  std::optional<std::size_t> firstSelect;
  std::optional<std::size_t> lastSelect;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!selects(i)) continue;
    if (!firstSelect) firstSelect = i;
    lastSelect = i;
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string& command = commands[i];
    const std::string_view head = std::string_view(command).substr(0, 2);
    const bool bare = command.size() == 2;
    const FactHead* h = factOfHead(head);
    if (h != nullptr && (bare || h->fact == Fact::Memory)) {
      const bool momentary = firstSelect && *firstSelect < i && i < *lastSelect;
      entry(h->fact).asked.push_back({epoch_, now, momentary});
    }
    const bool reads =
        (bare && std::find(kReadHeads.begin(), kReadHeads.end(), head) != kReadHeads.end()) ||
        head == "MR";
    if (reads) continue;
    if (head == "FR" && command.size() == 3) selected_ = Selection{command[2], epoch_};
    if (std::find(kKeepsVfoModes.begin(), kKeepsVfoModes.end(), head) == kKeepsVfoModes.end()) {
      // A mode command changes the VFO in use (neither on a memory channel); any other, or one
      // while the VFO in use is not known, may change either.
      const std::optional<char> inUse = head == "MD" ? vfoInUse() : std::nullopt;
      for (const char vfo : {'0', '1'}) {
        if (!inUse || *inUse == vfo) vfoModeSetAt_[vfo == '0' ? 0 : 1] = epoch_;
      }
      modeChanges_.push_back(epoch_);
      if (modeChanges_.size() > kModeChangesKept) {
        modesTrimmedUpTo_ = modeChanges_.front();
        modeChanges_.pop_front();
      }
    }
    ++epoch_;
  }
}

bool RadioView::knownSince(Fact fact, Epoch since, Clock::time_point now) const {
  const Entry& e = entry(fact);
  if (!e.heardAt || e.epoch < since) return false;
  if (fact == Fact::SMeter || fact == Fact::Meter) return now - *e.heardAt <= kSMeterCurrentFor;
  return true;
}

bool RadioView::reportedSince(Fact fact, Epoch since) const {
  const Entry& e = entry(fact);
  return e.heardAt && e.epoch >= since;
}

bool RadioView::askedSince(Fact fact, Epoch since, Clock::time_point now) const {
  const Entry& e = entry(fact);
  const Clock::duration lostAfter = answerWait();
  return std::any_of(e.asked.begin(), e.asked.end(), [&](const Asked& a) {
    // A report asked with the other VFO selected for a moment does not tell the radio's state.
    if (fact == Fact::Status && a.momentary) return false;
    return a.epoch >= since && now - a.at < lostAfter;
  });
}

std::optional<Clock::time_point> RadioView::askedLostAt(Fact fact, Epoch since) const {
  std::optional<Clock::time_point> last;
  for (const Asked& a : entry(fact).asked) {
    if ((fact == Fact::Status && a.momentary) || a.epoch < since) continue;
    if (!last || a.at > *last) last = a.at;
  }
  if (!last) return std::nullopt;
  return *last + answerWait();
}

std::optional<char> RadioView::lastModeOf(char functionDigit) const {
  if (functionDigit != '0' && functionDigit != '1') return std::nullopt;
  const std::optional<VfoMode>& known = vfoModes_[functionDigit == '0' ? 0 : 1];
  if (!known) return std::nullopt;
  return known->digit;
}

std::optional<char> RadioView::modeOfVfoSince(char functionDigit, Epoch since) const {
  if (functionDigit != '0' && functionDigit != '1') return std::nullopt;
  const std::optional<VfoMode>& known = vfoModes_[functionDigit == '0' ? 0 : 1];
  if (!known) return std::nullopt;
  if (known->epoch >= since) return known->digit;
  // Changes no longer kept may have come after the report.
  if (modesTrimmedUpTo_ && known->epoch <= *modesTrimmedUpTo_) return std::nullopt;
  const bool changed = std::any_of(modeChanges_.begin(), modeChanges_.end(),
                                   [&](Epoch at) { return at >= known->epoch && at < since; });
  if (changed) return std::nullopt;
  return known->digit;
}

std::optional<char> RadioView::vfoInUse() const {
  const Entry& report = entry(Fact::Status);
  // A report dated after the selection tells where the radio is since (the operator may have
  // changed the VFO on the radio itself).
  if (report.heardAt && (!selected_ || report.epoch > selected_->epoch)) {
    if (const auto st = status()) return codeOf(st->function);
  }
  if (selected_) return selected_->functionDigit;
  return std::nullopt;
}

bool RadioView::vfoModeSetSince(char functionDigit, Epoch since) const {
  if (functionDigit != '0' && functionDigit != '1') return true;
  const std::optional<Epoch>& at = vfoModeSetAt_[functionDigit == '0' ? 0 : 1];
  return at && *at >= since;
}

std::optional<char> RadioView::vfoModeReportedSince(char functionDigit, Epoch since) const {
  if (functionDigit != '0' && functionDigit != '1') return std::nullopt;
  const std::optional<VfoMode>& known = vfoModes_[functionDigit == '0' ? 0 : 1];
  if (!known || known->epoch < since) return std::nullopt;
  return known->digit;
}

Clock::duration RadioView::answerWait() const {
  Clock::duration longest{};
  for (const Clock::duration t : answerTimes_) longest = std::max(longest, t);
  const Clock::duration wait = longest * kAnswerTimesWaited;
  return std::clamp<Clock::duration>(wait, kQueryLostAfter, kLongestAnswerWait);
}

}  // namespace quorvan::share
