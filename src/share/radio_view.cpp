#include "share/radio_view.hpp"

#include <algorithm>
#include <cctype>

#include "protocol/if_parsing.hpp"

namespace quorvan::share {

namespace {

struct FactHead {
  Fact fact;
  std::string_view head;
  std::string_view query;
};
constexpr std::array<FactHead, kFactCount> kHeads = {{
    {Fact::Status, "IF", "IF;"},
    {Fact::Filters, "FL", "FL;"},
    {Fact::VfoA, "FA", "FA;"},
    {Fact::VfoB, "FB", "FB;"},
    {Fact::TxFunction, "FT", "FT;"},
    {Fact::Lock, "LK", "LK;"},
    {Fact::Aip, "MX", "MX;"},
    {Fact::SMeter, "SM", "SM;"},
}};

// The commands that only read: written without parameters they change nothing.
constexpr std::array<std::string_view, 22> kReadHeads = {
    "IF", "FA", "FB", "FT", "FR", "FL", "PT", "FS", "MX", "LK", "SM",
    "RM", "ID", "MD", "MC", "AI", "TN", "TO", "SL", "SH", "RT", "XT"};

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The frequency digits of an IF answer (positions 3-13), if the answer is whole.
std::optional<std::string> ifFrequency(std::string_view answer) {
  if (answer.size() != kIfAnswerLength) return std::nullopt;
  return std::string(answer.substr(2, 11));
}

}  // namespace

std::string_view queryFor(Fact fact) {
  return kHeads[static_cast<std::size_t>(fact)].query;
}

void RadioView::learn(Fact fact, std::string text, Clock::time_point now) {
  Entry& e = entry(fact);
  e.text = std::move(text);
  e.heardAt = now;
  e.current = true;
  e.askedAt.reset();
}

void RadioView::hear(std::string_view answer, Clock::time_point now) {
  const std::string_view head = answer.substr(0, std::min<std::size_t>(2, answer.size()));
  for (const FactHead& h : kHeads) {
    if (h.head != head) continue;
    if (h.fact == Fact::Status) {
      // Only a whole report is taken; a garbled one leaves the view as it was.
      const auto frequency = ifFrequency(answer);
      if (!frequency) return;
      learn(Fact::Status, std::string(answer), now);
      const std::string function = functionDigitOf(answer);
      if (function == "0") learn(Fact::VfoA, *frequency, now);
      if (function == "1") learn(Fact::VfoB, *frequency, now);
    } else if (h.fact == Fact::VfoA || h.fact == Fact::VfoB) {
      learn(h.fact, std::string(answer.substr(2)), now);
    } else {
      learn(h.fact, std::string(answer), now);
    }
    return;
  }
}

void RadioView::written(std::string_view text, Clock::time_point now) {
  while (!text.empty()) {
    const auto end = text.find(';');
    const std::string command = upper(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (command.empty()) continue;  // the empty command that ends a channel selection
    const std::string_view head = std::string_view(command).substr(0, 2);
    const bool bare = command.size() == 2;
    if (bare) {
      for (const FactHead& h : kHeads) {
        if (h.head == head) markAsked(h.fact, now);
      }
    }
    const bool reads =
        (bare && std::find(kReadHeads.begin(), kReadHeads.end(), head) != kReadHeads.end()) ||
        head == "MR";
    if (reads) continue;
    for (Entry& e : entries_) {
      e.current = false;
      // A query already on its way would report the radio as it was before this command.
      e.askedAt.reset();
    }
  }
}

bool RadioView::current(Fact fact, Clock::time_point now) const {
  const Entry& e = entry(fact);
  if (!e.current || !e.heardAt) return false;
  if (fact == Fact::SMeter) return now - *e.heardAt <= kSMeterCurrentFor;
  return true;
}

bool RadioView::asked(Fact fact, Clock::time_point now) const {
  const Entry& e = entry(fact);
  return e.askedAt && now - *e.askedAt < kQueryLostAfter;
}

}  // namespace quorvan::share
