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
// the server answers, how many values a plain answer has; whether it takes a VFO in VFO mode,
// how its plain answer ends, and what "?" as its one argument lists.
using Plain = RigctlClientModel::Plain;
// Says how lineArrived replaces a command's usual answer when "?" is its only argument.
enum class Lists : unsigned char {
  Nothing,        // "?" is an argument like any other
  Line,           // one line, the names of what the radio offers
  LineThenRprt,   // that line, then "RPRT 0"
  EmptyThenRprt,  // a line that may be empty (nothing to offer), then "RPRT 0"
};
// A command with no values and the plain form Values is one that reads nothing: readPlain then
// accepts only "RPRT n" as its answer.
struct Command {
  // The 0 of a command without a short name cannot be matched by a typed word, since lines with a
  // NUL byte are turned away by isText before commandNamed is asked.
  char shortName;
  std::string_view longName;
  int values;
  unsigned flags;
  Plain plain = Plain::Values;
  Lists lists = Lists::Nothing;
};
// The flags of a command.
constexpr unsigned kTakesVfo = 1;  // in VFO mode its first argument names the VFO
constexpr unsigned kBare = 2;      // the extended answer gives the values without labels
// Matters to plain answers only; an extended answer closes with an RPRT record in any case.
constexpr unsigned kThenRprt = 4;  // "RPRT 0" follows the plain values
constexpr unsigned kOwnLine = 8;   // the extended answer's values end their own line
constexpr unsigned kBlock = 16;    // a block: the extended answer's lines are free up to RPRT

// commandNamed takes the first entry that fits. The values counts are held against real answers:
// too small a count leaves a line that is then taken for the next answer, too large a one waits
// for a line that does not come.
constexpr auto kCommands = std::to_array<Command>({
    {'F', "set_freq", 0, kTakesVfo},
    {'f', "get_freq", 1, kTakesVfo},
    {'M', "set_mode", 0, kTakesVfo, Plain::Values, Lists::LineThenRprt},
    {'m', "get_mode", 2, kTakesVfo},
    {'V', "set_vfo", 0, 0, Plain::Values, Lists::LineThenRprt},
    {'v', "get_vfo", 1, 0},
    {'T', "set_ptt", 0, kTakesVfo},
    {'t', "get_ptt", 1, kTakesVfo},
    {'S', "set_split_vfo", 0, kTakesVfo},
    {'s', "get_split_vfo", 2, kTakesVfo},
    {'I', "set_split_freq", 0, kTakesVfo},
    {'i', "get_split_freq", 1, kTakesVfo},
    {'X', "set_split_mode", 0, kTakesVfo, Plain::Values, Lists::LineThenRprt},
    {'x', "get_split_mode", 2, kTakesVfo},
    {'K', "set_split_freq_mode", 0, kTakesVfo, Plain::Values, Lists::LineThenRprt},
    {'k', "get_split_freq_mode", 3, kTakesVfo},
    {'J', "set_rit", 0, kTakesVfo},
    {'j', "get_rit", 1, kTakesVfo},
    {'Z', "set_xit", 0, kTakesVfo},
    {'z', "get_xit", 1, kTakesVfo},
    {'E', "set_mem", 0, kTakesVfo},
    {'e', "get_mem", 1, kTakesVfo},
    {'L', "set_level", 0, kTakesVfo, Plain::Values, Lists::EmptyThenRprt},
    {'l', "get_level", 1, kTakesVfo | kBare, Plain::Values, Lists::Line},
    {'U', "set_func", 0, kTakesVfo, Plain::Values, Lists::LineThenRprt},
    {'u', "get_func", 1, kTakesVfo | kBare, Plain::Values, Lists::Line},
    {'G', "vfo_op", 0, kTakesVfo, Plain::Values, Lists::LineThenRprt},
    {'_', "get_info", 1, 0},
    {0, "get_powerstat", 1, 0},
    {0, "chk_vfo", 1, 0},
    {0, "dump_state", 0, kBlock, Plain::UpToDone},
    {'1', "dump_caps", 0, kBlock, Plain::UpToRprt},
    {0, "set_vfo_opt", 0, 0},
    {0, "get_lock_mode", 1, kThenRprt | kOwnLine},
    {0, "set_lock_mode", 0, 0},
    {0, "get_vfo_info", 5, 0, Plain::Values, Lists::Line},
    {0, "get_vfo_list", 1, kOwnLine},
    {0, "get_rig_info", 0, kBlock, Plain::UpToBlank},
    // The mode names, "Bandwidths:", and a line for each of the radio's eight modes.
    {0, "get_modes", 10, kBlock},
    {0, "get_mode_bandwidths", 0, kBlock, Plain::UpToRprt},
    {0, "stream_caps", 0, 0},
    {'q', "quit", 0, 0},
    {'Q', "quit", 0, 0},
    {'N', "set_ts", 0, 0},
    {'n', "get_ts", 0, 0},
    {'P', "set_parm", 0, 0},
    {'p', "get_parm", 0, 0},
    {'B', "set_bank", 0, 0},
    {'g', "scan", 0, 0},
    {'H', "set_channel", 0, 0},
    {'h', "get_channel", 0, 0},
    {'A', "set_trn", 0, 0},
    {'a', "get_trn", 0, 0},
    {'R', "set_rptr_shift", 0, 0},
    {'r', "get_rptr_shift", 0, 0},
    {'O', "set_rptr_offs", 0, 0},
    {'o', "get_rptr_offs", 0, 0},
    {'C', "set_ctcss_tone", 0, 0},
    {'c', "get_ctcss_tone", 0, 0},
    {'D', "set_dcs_code", 0, 0},
    {'d', "get_dcs_code", 0, 0},
    {'Y', "set_ant", 0, 0},
    {'y', "get_ant", 0, 0},
    {'*', "reset", 0, 0},
    {'b', "send_morse", 0, 0},
    {'w', "send_cmd", 0, 0},
    {'W', "send_cmd_rx", 0, 0},
    {'3', "dump_conf", 0, 0},
    {'2', "power2mW", 0, 0},
    {'4', "mW2power", 0, 0},
    {0, "set_powerstat", 0, 0},
    {0, "get_dcd", 0, 0},
    {0, "send_dtmf", 0, 0},
    {0, "recv_dtmf", 0, 0},
    {0, "set_ctcss_sql", 0, 0},
    {0, "get_ctcss_sql", 0, 0},
    {0, "set_dcs_sql", 0, 0},
    {0, "get_dcs_sql", 0, 0},
    {0, "get_clock", 0, 0},
    {0, "set_clock", 0, 0},
    {0, "send_voice_mem", 0, 0},
    {0, "stop_morse", 0, 0},
    {0, "wait_morse", 0, 0},
    {0, "stop_voice_mem", 0, 0},
    {0, "send_raw", 0, 0},
    {0, "set_conf", 0, 0},
    {0, "get_conf", 0, 0},
    {0, "stream_open", 0, 0},
    {0, "stream_list", 0, 0},
});

// The backslash decides which name is compared: "f" and "\get_freq" find the same entry, while
// "get_freq" and "\f" find none. The pointer is into the constant table and stays valid.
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

// Printable ASCII and the tab. An empty line passes, which lets lineArrived treat it as blank and
// not as damaged.
bool isText(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '\t' || (b >= 0x20 && b < 0x7F);
  });
}

// The words are views into the line, so they must not outlive it. Runs of blanks count as one, and
// the test before push_back keeps trailing blanks from giving an empty word.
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
  // Two digits at most, which also keeps the conversion below far from overflow.
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int code = std::atoi(std::string(digits).c_str());
  // Only 0 itself goes without a minus sign: "RPRT 0" and "RPRT -11" are records, while "RPRT 5",
  // "RPRT -0" and "RPRT -21" are not.
  if (code > 20 || (code != 0 && !negative) || (negative && code == 0)) return std::nullopt;
  return negative ? -code : code;
}

// Text that begins with "RPRT" is refused as a value, so that a record that comes too early is not
// counted as one of the values.
bool isValueText(std::string_view value) {
  return !value.empty() && isText(value) && !value.starts_with("RPRT");
}

// The setting a "\set_vfo_opt" argument asks for: 0 or 1 written as a whole number (a sign
// allowed, "+" too), or none for anything else, which the server refuses.
std::optional<bool> vfoOption(std::string_view arg) {
  if (arg.starts_with('+')) arg.remove_prefix(1);
  if (arg.starts_with('-')) arg.remove_prefix(1);
  if (arg.empty() ||
      !std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Works on the digits as text, so no length can overflow: "000" has nothing but zeros and gives
  // false, "001" leaves "1" and gives true, "10" leaves "10" and gives none.
  const std::size_t first = arg.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  if (arg.substr(first) == "1") return true;
  return std::nullopt;
}

}  // namespace

// broken() aborts, so the code after a call to this may take the promise as kept.
void RigctlClientModel::wrong(std::string_view promise, std::string_view detail) const {
  broken(promise, name_ + ": " + std::string(detail));
}

std::string RigctlClientModel::exchange(const Due& due, std::size_t answerLength) const {
  return "\"" + printable(due.request) + "\" was answered \"" +
         printable(received_.substr(0, std::min<std::size_t>(answerLength, 300))) + "\"";
}

// Every request goes in through here, because heldInDue_ must stay the sum of held and blankAfter
// over due_. The count is read before the move.
void RigctlClientModel::expect(Due due) {
  heldInDue_ += due.held;
  due_.push_back(std::move(due));
}

// The bytes may be cut anywhere, even between a CR and its LF; partial_, skipping_ and afterCr_
// carry the state from one call to the next.
void RigctlClientModel::taken(std::string_view bytes, TimePoint now) {
  while (!bytes.empty()) {
    // An LF right after a CR ends the same line.
    if (afterCr_ && bytes.front() == '\n') bytes.remove_prefix(1);
    // Cleared after one look, so only the LF directly behind the CR is swallowed: "f\r\n\n" is the
    // line "f" and then a blank line.
    afterCr_ = false;
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view piece = bytes.substr(0, end);
    // The time is that of the line's first byte. Later pieces do not move it, so a line sent
    // slowly still reaches the arrival limit.
    if (!skipping_ && partial_.empty() && !piece.empty()) arrivingFrom_ = now;
    if (!skipping_) {
      // A line of exactly kMaxLine bytes is still taken. One byte more makes the refusal due at
      // once, before the line has ended, and the rest is dropped up to its line end.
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
    // The overlong line already has its refusal in due_, so its end only stops the skipping and
    // asks for nothing more.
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

// Input that ends without a line end still makes a request of what has arrived. The rest of an
// overlong line does not, as its refusal is already due.
void RigctlClientModel::inputEnded() {
  // What was arriving is a line of its own (the rest of an overlong one, nothing).
  if (!skipping_ && !partial_.empty()) {
    std::string line = std::move(partial_);
    partial_.clear();
    lineArrived(line);
  }
  partial_.clear();
  skipping_ = false;
  afterCr_ = false;
  inputEnded_ = true;
}

// Turns one whole line into the answer it must get. The header and the flags are worked out here,
// as the line arrives, since a later line may change the VFO mode before this one is answered.
void RigctlClientModel::lineArrived(std::string_view line) {
  Due due;
  due.request = line.substr(0, 100);
  // The 2 stands for the line end, whichever form it had: "f" counts 3 bytes.
  due.held = line.size() + 2;
  // Tested before the prefix is looked at, so a damaged line is answered with a plain RPRT even if
  // it begins with "+".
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
      // The blank line's bytes are charged to the last request due and are released together with
      // it. With nothing due they are not counted.
      due_.back().blankAfter += due.held;
      heldInDue_ += due.held;
    }
    return;
  }
  std::string_view word = words.front();
  std::size_t firstArg = 1;
  if (std::string_view("+;|,").find(word.front()) != std::string_view::npos) {
    due.extended = true;
    // With "+" each record of the answer stands on its own line; the other three prefixes are
    // themselves the mark between records.
    due.separator = word.front() == '+' ? '\n' : word.front();
    word.remove_prefix(1);
    // "+ f": the prefix stands apart from the command.
    if (word.empty() && words.size() > 1) {
      word = words[1];
      firstArg = 2;
    }
  }
  std::vector<std::string_view> args(words.begin() + static_cast<long>(firstArg), words.end());
  const Command* command = word.empty() ? nullptr : commandNamed(word);
  // In VFO mode a command that takes a VFO names it first; the others stand for the VFO in use.
  std::string_view vfo = "currVFO";
  // With no argument there is no VFO to take out, and the header keeps "currVFO".
  if (vfoMode_ && command != nullptr && (command->flags & kTakesVfo) != 0 && !args.empty()) {
    vfo = args.front();
    args.erase(args.begin());
  }
  const std::string name(command != nullptr       ? command->longName
                         : word.starts_with('\\') ? word.substr(1)
                                                  : word);
  // The head of an extended answer. "+F 14074000" gives "set_freq: 14074000"; in VFO mode "+F VFOA
  // 14074000" gives "set_freq: VFOA:14074000", with a colon before the first argument and blanks
  // before the others.
  due.header = name + ":";
  if (vfoMode_) due.header += " " + std::string(vfo);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool colon = i == 0 && vfoMode_ && name != "get_vfo_info";
    due.header += (colon ? ":" : " ") + std::string(args[i]);
  }
  // Comes after the header is built, because an unknown command with a prefix is still answered
  // under its own name, taken without the backslash.
  if (command == nullptr) {
    due.mustFail = true;  // no such command
    expect(std::move(due));
    return;
  }
  // A quit with an argument is not followed as a quit: it is due an ordinary RPRT, and more
  // answers may come after it.
  due.quit = command->longName == "quit" && args.empty();
  due.values = command->values;
  due.plain = command->plain;
  due.block = (command->flags & kBlock) != 0;
  due.bare = (command->flags & kBare) != 0;
  due.thenRprt = (command->flags & kThenRprt) != 0;
  due.ownLine = (command->flags & kOwnLine) != 0;
  due.checkVfo = command->longName == "chk_vfo";
  if (command->lists != Lists::Nothing && args.size() == 1 && args.front() == "?") {
    // A listing: one line of names, and "RPRT 0" after it for the sets.
    due.values = 1;
    due.plain = Plain::Values;
    // As a block, a listing's names are not checked for labels or counted in an extended answer.
    due.block = true;
    due.bare = false;
    due.ownLine = false;
    due.emptyValue = command->lists == Lists::EmptyThenRprt;
    due.thenRprt = command->lists != Lists::Line;
  }
  // The mode changes on arrival, not when the answer is read, so the next line is already cut in
  // the new mode while this one keeps the header of the old. An argument that vfoOption refuses
  // leaves the mode as it was.
  if (command->longName == "set_vfo_opt" && args.size() == 1) {
    if (const auto on = vfoOption(args.front())) vfoMode_ = *on;
  }
  expect(std::move(due));
}

// Bytes waiting behind the request now being answered, which is why the front one's own are taken
// off. Two requests of 3 and 5 bytes and 4 bytes arriving give 8 - 3 + 4 = 9. A line being skipped
// counts nothing, as its bytes are dropped.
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

// A line being skipped is still arriving although partial_ is empty, so both have to be asked.
std::optional<RigctlClientModel::TimePoint> RigctlClientModel::lineArrivingSince() const {
  if (partial_.empty() && !skipping_) return std::nullopt;
  return arrivingFrom_;
}

// Takes what the server sent, in pieces of any size, and reads off as many whole answers as
// received_ holds. Half an answer stays there for the next call.
void RigctlClientModel::answered(std::string_view text, TimePoint now) {
  // An answered quit and a cut line are both final, so they are tested before the text is looked
  // at.
  if (quitAnswered_) wrong("nothing is sent after the answer to a quit", printable(text));
  if (lineCut_) wrong("nothing is sent after a line is cut", printable(text));
  if (due_.empty() && received_.empty() && lineArrivingSince()) {
    // Every request is answered, and a line is arriving: this can only be its cut.
    const std::string line = "\"" + printable(partial_.substr(0, 100)) + "\"";
    if (text != "RPRT -5\n") {
      wrong("a line still arriving is answered only when it is cut, with \"RPRT -5\"",
            line + " was answered \"" + printable(text) + "\"");
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - arrivingFrom_);
    if (waited < kArrivalLimit) {
      wrong("a line is cut only once it has been arriving for the limit",
            line + " after " + std::to_string(waited.count()) + " ms");
    }
    lineCut_ = true;
    partial_.clear();
    skipping_ = false;
    return;
  }
  received_ += text;
  while (!received_.empty()) {
    // Has to stand before readOneAnswer, which takes the front of due_ without asking whether
    // there is one.
    if (due_.empty()) {
      wrong("every answer answers a request: nothing is sent that was not asked for",
            printable(received_.substr(0, 300)));
    }
    if (!readOneAnswer()) return;
  }
}

// The readers only measure: they set end to the answer's length, or return false while it is
// incomplete. Nothing is taken from received_ until then, so the next call reads the same answer
// again from its start.
bool RigctlClientModel::readOneAnswer() {
  const Due& due = due_.front();
  std::size_t end = 0;
  // A quit is read in the plain form even with a prefix, since its answer is the bare "RPRT 0".
  const bool whole =
      due.extended && !due.plainOnly && !due.quit ? readExtended(due, end) : readPlain(due, end);
  if (!whole) return false;
  if (keepAnswers_) answers_.push_back(received_.substr(0, end));
  received_.erase(0, end);
  if (due.quit) quitAnswered_ = true;
  // due is a reference to the front of due_, so the count has to be lowered before the pop.
  heldInDue_ -= due.held + due.blankAfter;
  due_.pop_front();
  return true;
}

bool RigctlClientModel::readPlain(const Due& due, std::size_t& end) {
  const std::size_t first = received_.find('\n');
  if (first == std::string::npos) return false;
  const std::string_view line = std::string_view(received_).substr(0, first);
  // Any read may be refused, so a first line that is an RPRT record is the whole answer, whatever
  // form the command's values have.
  if (const auto code = rprtCode(line)) {
    if (due.mustFail && *code == 0) {
      wrong("a line that is not a request is answered with an error", printable(due.request));
    }
    if (due.quit && *code != 0) wrong("a quit is answered \"RPRT 0\"", printable(line));
    end = first + 1;
    return true;
  }
  if (due.mustFail || due.quit || (due.values == 0 && due.plain == Plain::Values)) {
    wrong("a request that reads nothing is answered \"RPRT n\", with a known code",
          "\"" + printable(due.request) + "\" was answered \"" + printable(line) + "\"");
  }
  switch (due.plain) {
    case Plain::UpToDone: {
      // The search includes the LF before "done", so the word counts only as a line of its own.
      // The mark is six characters long, hence the 6.
      const std::size_t done = received_.find("\ndone\n");
      if (done == std::string::npos) return false;
      end = done + 6;
      return true;
    }
    case Plain::UpToBlank: {
      const std::size_t blank = received_.find("\n\n");
      if (blank == std::string::npos) return false;
      end = blank + 2;
      return true;
    }
    case Plain::UpToRprt:
      // Starts at the second line, as the first was already found not to be a record.
      for (std::size_t at = first + 1;;) {
        const std::size_t lf = received_.find('\n', at);
        if (lf == std::string::npos) return false;
        if (rprtCode(std::string_view(received_).substr(at, lf - at))) {
          end = lf + 1;
          return true;
        }
        at = lf + 1;
      }
    case Plain::Values:
      break;
  }
  // Each pass takes one line. For "m", with two values, "USB\n2400\n" has its line ends at 3 and
  // 8, so at goes 0, 4, 9 and the answer is 9 bytes long.
  std::size_t at = 0;
  for (int i = 0; i < due.values; ++i) {
    const std::size_t lf = received_.find('\n', at);
    if (lf == std::string::npos) return false;
    const std::string_view value = std::string_view(received_).substr(at, lf - at);
    if (!isValueText(value) && !(due.emptyValue && value.empty())) {
      wrong("a plain answer is the read's values, one a line", exchange(due, lf));
    }
    at = lf + 1;
  }
  if (due.thenRprt) {
    const std::size_t lf = received_.find('\n', at);
    if (lf == std::string::npos) return false;
    // Only 0 will do here: a failed read would have been an RPRT record in the first line and was
    // returned above.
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
  // ";m" must begin with "get_mode:;" and "+m" with "get_mode:" and a line end.
  const std::string head = due.header + due.separator;
  const std::string_view got = std::string_view(received_).substr(0, head.size());
  // Compares only as much as has come, so a wrong beginning is reported at once and not after a
  // wait for the rest.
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
    // With "+" the line end is the separator and is already cut off, so the whole line is the
    // record.
    const std::size_t lastSeparator =
        due.separator == '\n' ? std::string_view::npos : line.rfind(due.separator);
    const std::string_view last =
        lastSeparator == std::string_view::npos ? line : line.substr(lastSeparator + 1);
    const auto code = rprtCode(last);
    if (!code) {
      // Only the lines of a block, a value on a line of its own, or "+" records come before the
      // last one.
      if (!due.block && !due.ownLine && due.separator != '\n') {
        // With the other separators the values and the RPRT record share a single line, so a line
        // that ends without the record is wrong, not merely unfinished.
        wrong("an extended answer ends with its \"RPRT n\" record and a line end",
              exchange(due, at));
      }
      if (!due.block && !due.bare && line.find(": ") == std::string_view::npos) {
        wrong("an extended answer labels each value", exchange(due, at));
      }
      ++records;
      continue;
    }
    if ((due.block || due.ownLine) && lastSeparator != std::string_view::npos) {
      wrong(
          "a block, and a value rigctld writes on a line of its own, end their line before the "
          "\"RPRT n\"",
          exchange(due, at));
    }
    if (!due.block && due.separator != '\n' && lastSeparator != std::string_view::npos) {
      // Between the head and the RPRT record: the labelled values.
      std::string_view values = line.substr(0, lastSeparator);
      // The "<=" lets an empty value after a last separator be seen and not passed over. At the
      // last value find gives npos, min turns that into the size, and next + 1 ends the loop.
      // "Mode: USB;Passband: 2400" counts two records.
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
    // A set has no values, so its success must come with no records at all. A block's lines are
    // free and are not counted against anything.
    if (*code == 0 && !due.block && records != due.values) {
      wrong("an extended answer carries each of the read's values", exchange(due, at));
    }
    if (*code != 0 && records != 0 && !due.block) {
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
