// Following a client of the shared radio port: its lines, the answers due, the answers read.
#include "harness/rigctl_client_model.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "harness/fuzz_check.hpp"

namespace quorvan::fuzz {

namespace {

// The commands of Hamlib's rigctl protocol: short name (0: none), long name, and for the reads
// the server answers, how many values a plain answer has (-1: lines up to "done").
struct Command {
  char shortName;
  std::string_view longName;
  int values;
  bool bare = false;      // the extended answer gives the values without labels
  bool thenRprt = false;  // "RPRT 0" follows the plain values
};

constexpr std::array<Command, 75> kCommands = {{
    {'F', "set_freq", 0},
    {'f', "get_freq", 1},
    {'M', "set_mode", 0},
    {'m', "get_mode", 2},
    {'V', "set_vfo", 0},
    {'v', "get_vfo", 1},
    {'T', "set_ptt", 0},
    {'t', "get_ptt", 1},
    {'S', "set_split_vfo", 0},
    {'s', "get_split_vfo", 2},
    {'I', "set_split_freq", 0},
    {'i', "get_split_freq", 1},
    {'J', "set_rit", 0},
    {'j', "get_rit", 1},
    {'Z', "set_xit", 0},
    {'z', "get_xit", 1},
    {'E', "set_mem", 0},
    {'e', "get_mem", 1},
    {'L', "set_level", 0},
    {'l', "get_level", 1, true},
    {'U', "set_func", 0},
    {'u', "get_func", 1, true},
    {'G', "vfo_op", 0},
    {'_', "get_info", 1},
    {0, "get_powerstat", 1},
    {0, "chk_vfo", 1},
    {0, "dump_state", -1},
    {0, "set_vfo_opt", 0},
    {0, "get_lock_mode", 1, false, true},
    {0, "set_lock_mode", 0},
    {'q', "quit", 0},
    {'Q', "quit", 0},
    {'X', "set_split_mode", 0},
    {'x', "get_split_mode", 2},
    {'K', "set_split_freq_mode", 0},
    {'k', "get_split_freq_mode", 3},
    {'N', "set_ts", 0},
    {'n', "get_ts", 0},
    {'P', "set_parm", 0},
    {'p', "get_parm", 0},
    {'B', "set_bank", 0},
    {'g', "scan", 0},
    {'H', "set_channel", 0},
    {'h', "get_channel", 0},
    {'A', "set_trn", 0},
    {'a', "get_trn", 0},
    {'R', "set_rptr_shift", 0},
    {'r', "get_rptr_shift", 0},
    {'O', "set_rptr_offs", 0},
    {'o', "get_rptr_offs", 0},
    {'C', "set_ctcss_tone", 0},
    {'c', "get_ctcss_tone", 0},
    {'D', "set_dcs_code", 0},
    {'d', "get_dcs_code", 0},
    {'Y', "set_ant", 0},
    {'y', "get_ant", 0},
    {'*', "reset", 0},
    {'b', "send_morse", 0},
    {'w', "send_cmd", 0},
    {'W', "send_cmd_rx", 0},
    {'1', "dump_caps", 0},
    {'3', "dump_conf", 0},
    {'2', "power2mW", 0},
    {'4', "mW2power", 0},
    {0, "set_powerstat", 0},
    {0, "get_dcd", 0},
    {0, "send_dtmf", 0},
    {0, "recv_dtmf", 0},
    {0, "set_ctcss_sql", 0},
    {0, "get_ctcss_sql", 0},
    {0, "get_vfo_info", 5},
    {0, "get_vfo_list", 1},
    {0, "get_clock", 0},
    {0, "set_clock", 0},
    {0, "send_voice_mem", 0},
}};

const Command* commandNamed(std::string_view word) {
  const bool longName = word.starts_with('\\');
  if (longName) word.remove_prefix(1);
  for (const Command& c : kCommands) {
    if (longName ? c.longName == word : word.size() == 1 && c.shortName == word[0]) return &c;
  }
  return nullptr;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isText(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '\t' || (b >= 0x20 && b < 0x7F);
  });
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// "RPRT n" with one of Hamlib's return codes (0 to -20); the code, or none.
std::optional<int> rprtCode(std::string_view record) {
  if (!record.starts_with("RPRT ")) return std::nullopt;
  std::string_view digits = record.substr(5);
  const bool negative = digits.starts_with('-');
  if (negative) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int code = std::atoi(std::string(digits).c_str());
  if (code > 20 || (code != 0 && !negative) || (negative && code == 0)) return std::nullopt;
  return negative ? -code : code;
}

bool isValueText(std::string_view value) {
  return !value.empty() && isText(value) && !value.starts_with("RPRT");
}

}  // namespace

void RigctlClientModel::wrong(std::string_view promise, std::string_view detail) const {
  broken(promise, name_ + ": " + std::string(detail));
}

std::string RigctlClientModel::exchange(const Due& due, std::size_t answerLength) const {
  return "\"" + printable(due.request) + "\" was answered \"" +
         printable(received_.substr(0, std::min<std::size_t>(answerLength, 300))) + "\"";
}

void RigctlClientModel::expect(Due due) {
  heldInDue_ += due.held;
  due_.push_back(std::move(due));
}

void RigctlClientModel::taken(std::string_view bytes) {
  while (!bytes.empty()) {
    // An LF right after a CR ends the same line.
    if (afterCr_ && bytes.front() == '\n') bytes.remove_prefix(1);
    afterCr_ = false;
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view piece = bytes.substr(0, end);
    if (!skipping_) {
      if (partial_.size() + piece.size() > kMaxLine) {
        partial_.clear();
        skipping_ = true;
        Due overlong;
        overlong.request = "an overlong line";
        overlong.mustFail = true;
        overlong.plainOnly = true;
        overlong.held = 1;
        expect(std::move(overlong));
      } else {
        partial_ += piece;
      }
    }
    if (end == std::string_view::npos) return;
    afterCr_ = bytes[end] == '\r';
    if (skipping_) {
      skipping_ = false;
    } else {
      std::string line = std::move(partial_);
      partial_.clear();
      lineArrived(line);
    }
    bytes.remove_prefix(end + 1);
  }
}

void RigctlClientModel::lineArrived(std::string_view line) {
  Due due;
  due.request = line.substr(0, 100);
  due.held = line.size() + 2;
  if (!isText(line)) {
    due.mustFail = true;
    due.plainOnly = true;
    expect(std::move(due));
    return;
  }
  std::vector<std::string_view> words = wordsOf(line);
  if (words.empty()) {
    // A blank line asks nothing; the server holds it until the lines before it are answered.
    if (!due_.empty()) {
      due_.back().blankAfter += due.held;
      heldInDue_ += due.held;
    }
    return;
  }
  std::string_view word = words.front();
  std::size_t firstArg = 1;
  if (std::string_view("+;|,").find(word.front()) != std::string_view::npos) {
    due.extended = true;
    due.separator = word.front() == '+' ? '\n' : word.front();
    word.remove_prefix(1);
    // "+ f": the prefix stands apart from the command.
    if (word.empty() && words.size() > 1) {
      word = words[1];
      firstArg = 2;
    }
  }
  for (std::size_t i = firstArg; i < words.size(); ++i) due.args += " " + std::string(words[i]);
  const Command* command = word.empty() ? nullptr : commandNamed(word);
  const bool noArgs = firstArg == words.size();
  if (command == nullptr) {
    due.mustFail = true;  // no such command
    due.header = std::string(word.starts_with('\\') ? word.substr(1) : word) + ":" + due.args;
  } else {
    due.quit = command->longName == "quit" && noArgs;
    due.values = command->values;
    due.bare = command->bare;
    due.thenRprt = command->thenRprt;
    due.checkVfo = command->longName == "chk_vfo";
    due.header = std::string(command->longName) + ":" + due.args;
  }
  expect(std::move(due));
}

std::size_t RigctlClientModel::heldAhead() const {
  const std::size_t arriving = skipping_ ? 0 : partial_.size();
  if (due_.empty()) return arriving;
  return heldInDue_ - due_.front().held + arriving;
}

std::string RigctlClientModel::dueText() const {
  std::string text;
  for (const Due& due : due_) {
    if (text.size() > 200) return text + "...";
    text += "\"" + printable(due.request) + "\" ";
  }
  return text + "(received so far: \"" + printable(received_.substr(0, 200)) + "\")";
}

void RigctlClientModel::answered(std::string_view text) {
  if (quitAnswered_) wrong("nothing is sent after the answer to a quit", printable(text));
  received_ += text;
  while (!received_.empty()) {
    if (due_.empty()) {
      wrong("every answer answers a request: nothing is sent that was not asked for",
            printable(received_.substr(0, 300)));
    }
    if (!readOneAnswer()) return;
  }
}

bool RigctlClientModel::readOneAnswer() {
  const Due& due = due_.front();
  std::size_t end = 0;
  const bool whole =
      due.extended && !due.plainOnly && !due.quit ? readExtended(due, end) : readPlain(due, end);
  if (!whole) return false;
  if (keepAnswers_) answers_.push_back(received_.substr(0, end));
  received_.erase(0, end);
  if (due.quit) quitAnswered_ = true;
  heldInDue_ -= due.held + due.blankAfter;
  due_.pop_front();
  return true;
}

bool RigctlClientModel::readPlain(const Due& due, std::size_t& end) {
  const std::size_t first = received_.find('\n');
  if (first == std::string::npos) return false;
  const std::string_view line = std::string_view(received_).substr(0, first);
  if (const auto code = rprtCode(line)) {
    if (due.mustFail && *code == 0) {
      wrong("a line that is not a request is answered with an error", printable(due.request));
    }
    if (due.quit && *code != 0) wrong("a quit is answered \"RPRT 0\"", printable(line));
    end = first + 1;
    return true;
  }
  if (due.mustFail || due.quit || due.values == 0) {
    wrong("a request that reads nothing is answered \"RPRT n\", with a known code",
          "\"" + printable(due.request) + "\" was answered \"" + printable(line) + "\"");
  }
  if (due.values == kBlock) {
    const std::size_t done = received_.find("\ndone\n");
    if (done == std::string::npos) return false;
    end = done + 6;
    return true;
  }
  std::size_t at = 0;
  for (int i = 0; i < due.values; ++i) {
    const std::size_t lf = received_.find('\n', at);
    if (lf == std::string::npos) return false;
    const std::string_view value = std::string_view(received_).substr(at, lf - at);
    if (!isValueText(value)) {
      wrong("a plain answer is the read's values, one a line", exchange(due, lf));
    }
    at = lf + 1;
  }
  if (due.thenRprt) {
    const std::size_t lf = received_.find('\n', at);
    if (lf == std::string::npos) return false;
    if (std::string_view(received_).substr(at, lf - at) != "RPRT 0") {
      wrong("rigctld's RPRT 0 follows this read's value", exchange(due, lf));
    }
    at = lf + 1;
  }
  end = at;
  return true;
}

bool RigctlClientModel::readExtended(const Due& due, std::size_t& end) {
  if (due.checkVfo) {
    // "ChkVFO: 0": no header and no RPRT record, as rigctld; a refusal is its RPRT alone.
    const std::size_t lf = received_.find('\n');
    if (lf == std::string::npos) return false;
    const std::string_view line = std::string_view(received_).substr(0, lf);
    if (!line.starts_with("ChkVFO: ") && !rprtCode(line)) {
      wrong("\\chk_vfo is answered with its labelled value", exchange(due, lf));
    }
    end = lf + 1;
    return true;
  }
  const std::string head = due.header + due.separator;
  const std::string_view got = std::string_view(received_).substr(0, head.size());
  if (!std::string_view(head).starts_with(got)) {
    wrong("an extended answer begins with the command's name and its arguments",
          exchange(due, 300));
  }
  if (received_.size() < head.size()) return false;
  // The answer ends at the line end after its "RPRT n" record.
  std::size_t at = head.size();
  int records = 0;
  for (;;) {
    const std::size_t lf = received_.find('\n', at);
    if (lf == std::string::npos) return false;
    const std::string_view line = std::string_view(received_).substr(at, lf - at);
    at = lf + 1;
    const std::size_t lastSeparator =
        due.separator == '\n' ? std::string_view::npos : line.rfind(due.separator);
    const std::string_view last =
        lastSeparator == std::string_view::npos ? line : line.substr(lastSeparator + 1);
    const auto code = rprtCode(last);
    if (!code) {
      // Only the lines of a \dump_state block, or "+" records, come before the last one.
      if (due.values != kBlock && due.separator != '\n') {
        wrong("an extended answer ends with its \"RPRT n\" record and a line end",
              exchange(due, at));
      }
      if (due.values != kBlock && !due.bare && line.find(": ") == std::string_view::npos) {
        wrong("an extended answer labels each value", exchange(due, at));
      }
      ++records;
      continue;
    }
    if (due.values != kBlock && due.separator != '\n' && lastSeparator != std::string_view::npos) {
      // Between the head and the RPRT record: the labelled values.
      std::string_view values = line.substr(0, lastSeparator);
      for (std::size_t i = 0; i <= values.size();) {
        const std::size_t next = std::min(values.find(due.separator, i), values.size());
        const std::string_view value = values.substr(i, next - i);
        if (!due.bare && value.find(": ") == std::string_view::npos) {
          wrong("an extended answer labels each value", exchange(due, at));
        }
        ++records;
        i = next + 1;
      }
    }
    if (*code == 0 && due.values != kBlock && records != due.values) {
      wrong("an extended answer carries each of the read's values", exchange(due, at));
    }
    if (*code != 0 && records != 0 && due.values != kBlock) {
      wrong("a failed request's extended answer carries no values", exchange(due, at));
    }
    if (due.mustFail && *code == 0) {
      wrong("a line that is not a request is answered with an error", printable(due.request));
    }
    end = at;
    return true;
  }
}

}  // namespace quorvan::fuzz
