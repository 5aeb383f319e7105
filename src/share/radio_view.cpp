#include "share/radio_view.hpp"

#include <algorithm>

#include "share/radio_commands.hpp"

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

const FactHead* factOfHead(std::string_view head) {
  for (const FactHead& h : kHeads) {
    if (h.head == head) return &h;
  }
  return nullptr;
}

}  // namespace

std::string_view queryFor(Fact fact) {
  return kHeads[static_cast<std::size_t>(fact)].query;
}

void RadioView::learn(Fact fact, std::string text, Epoch epoch, Clock::time_point now) {
  Entry& e = entry(fact);
  // An answer older than what is known already (a query that crossed a later one) tells less.
  if (e.heardAt && epoch < e.epoch) return;
  e.text = std::move(text);
  e.heardAt = now;
  e.epoch = epoch;
}

Epoch RadioView::answerEpoch(Fact fact, Clock::time_point now) {
  std::deque<Asked>& asked = entry(fact).asked;
  while (!asked.empty() && now - asked.front().at >= kQueryLostAfter) asked.pop_front();
  if (fact == Fact::Status) {
    // The radio sends IF reports unasked too, so an IF answer cannot be matched to its query:
    // it tells of the epoch an unmistakable answer before it confirmed. Queries that epoch
    // covers have had their answers.
    while (!asked.empty() && asked.front().epoch <= confirmed_) asked.pop_front();
    return confirmed_;
  }
  if (asked.empty()) return confirmed_;
  const Epoch epoch = asked.front().epoch;
  asked.pop_front();
  confirmed_ = std::max(confirmed_, epoch);
  return epoch;
}

void RadioView::hear(std::string_view answer, Clock::time_point now) {
  const std::string_view head = answer.substr(0, std::min<std::size_t>(2, answer.size()));
  const FactHead* h = factOfHead(head);
  if (h == nullptr) return;
  if (h->fact == Fact::Status) {
    // Only a whole report is taken; a garbled one leaves the view as it was.
    const auto report = readIfReport(answer);
    if (!report) return;
    const Epoch epoch = answerEpoch(Fact::Status, now);
    learn(Fact::Status, std::string(answer), epoch, now);
    const std::string frequency(
        answer.substr(if_field::kFrequencyAt - 1, if_field::kFrequencyLength));
    if (report->functionDigit == '0') {
      learn(Fact::VfoA, frequency, epoch, now);
      modeOfVfoA_ = report->modeDigit;
    }
    if (report->functionDigit == '1') {
      learn(Fact::VfoB, frequency, epoch, now);
      modeOfVfoB_ = report->modeDigit;
    }
    return;
  }
  const Epoch epoch = answerEpoch(h->fact, now);
  if (h->fact == Fact::VfoA || h->fact == Fact::VfoB) {
    learn(h->fact, std::string(answer.substr(2)), epoch, now);
  } else {
    learn(h->fact, std::string(answer), epoch, now);
  }
}

void RadioView::written(std::string_view text, Clock::time_point now) {
  for (const std::string& command : commandsOf(text)) {
    const std::string_view head = std::string_view(command).substr(0, 2);
    const bool bare = command.size() == 2;
    const FactHead* h = factOfHead(head);
    if (h != nullptr && (bare || h->fact == Fact::Memory)) {
      entry(h->fact).asked.push_back({epoch_, now});
    }
    const bool reads =
        (bare && std::find(kReadHeads.begin(), kReadHeads.end(), head) != kReadHeads.end()) ||
        head == "MR";
    if (!reads) ++epoch_;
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
  return std::any_of(e.asked.begin(), e.asked.end(), [&](const Asked& a) {
    return a.epoch >= since && now - a.at < kQueryLostAfter;
  });
}

std::optional<char> RadioView::lastModeOf(char functionDigit) const {
  if (functionDigit == '0') return modeOfVfoA_;
  if (functionDigit == '1') return modeOfVfoB_;
  return std::nullopt;
}

}  // namespace quorvan::share
