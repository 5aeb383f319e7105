/*
 * Turns one line of client input into a Request by looking its command word up in a fixed table
 * whose rows carry the argument limits and the answer form. parseRequest drives the rest: it
 * checks the bytes, splits the line at blanks, takes off the style prefix and the backslash, finds
 * the row, then takes the VFO and counts the arguments. Each step relies on the one before it. A
 * fault is recorded in the Request instead of being thrown, and nothing is kept between calls.
 */
#include "share/rigctl_commands.hpp"

#include <algorithm>

namespace quorvan::share {

namespace {

using Labels = std::array<std::string_view, 5>;
// A row that names fewer than five labels leaves the others empty too, so no row stores how many
// values its answer has.
constexpr Labels kNone = {};
constexpr bool kVfo = true;  // takes a VFO in VFO mode
constexpr bool kNoVfo = false;
// Rows that leave this out get false from CommandEntry, and "?" is then an ordinary argument: "F
// ?" passes here with "?" as its one argument.
constexpr bool kLists = true;                 // "?" asks what the radio offers
// The values go by position (valuesAlone, labelled, endsItsLine). All three are bool, so
// reordering the fields of AnswerForm would change every form below without a compile error.
constexpr AnswerForm kRead{true, true};       // values alone, labelled when extended
constexpr AnswerForm kBareRead{true, false};  // values alone, bare when extended
constexpr AnswerForm kDone{false, true};      // "RPRT 0" after any values
// Values that end their own line in the extended answer, with "RPRT 0" after them plainly too.
constexpr AnswerForm kDoneOnItsLine{false, true, true};
constexpr AnswerForm kReadOnItsLine{true, true, true};

// The commands in the protocol's own names, with rigctld's answer forms. Those the radio
// cannot carry out answer that the function is not available; any number of arguments is
// taken for them.
constexpr std::array<CommandEntry, 89> kCommands = {{
    {'F', "set_freq", Command::SetFrequency, 1, 1, kVfo, kDone, kNone},
    {'f', "get_freq", Command::GetFrequency, 0, 0, kVfo, kRead, {"Frequency"}},
    {'M', "set_mode", Command::SetMode, 1, 2, kVfo, kDone, kNone, kLists},
    {'m', "get_mode", Command::GetMode, 0, 0, kVfo, kRead, {"Mode", "Passband"}},
    {'V', "set_vfo", Command::SetVfo, 1, 1, kNoVfo, kDone, kNone, kLists},
    {'v', "get_vfo", Command::GetVfo, 0, 0, kNoVfo, kRead, {"VFO"}},
    {'T', "set_ptt", Command::SetPtt, 1, 1, kVfo, kDone, kNone},
    {'t', "get_ptt", Command::GetPtt, 0, 0, kVfo, kRead, {"PTT"}},
    {'S', "set_split_vfo", Command::SetSplitVfo, 2, 2, kVfo, kDone, kNone},
    {'s', "get_split_vfo", Command::GetSplitVfo, 0, 0, kVfo, kRead, {"Split", "TX VFO"}},
    {'I', "set_split_freq", Command::SetSplitFrequency, 1, 1, kVfo, kDone, kNone},
    {'i', "get_split_freq", Command::GetSplitFrequency, 0, 0, kVfo, kRead, {"TX Frequency"}},
    {'X', "set_split_mode", Command::SetSplitMode, 1, 2, kVfo, kDone, kNone, kLists},
    {'x', "get_split_mode", Command::GetSplitMode, 0, 0, kVfo, kRead, {"TX Mode", "TX Passband"}},
    {'K', "set_split_freq_mode", Command::SetSplitFrequencyMode, 1, 3, kVfo, kDone, kNone, kLists},
    {'k',
     "get_split_freq_mode",
     Command::GetSplitFrequencyMode,
     0,
     0,
     kVfo,
     kRead,
     {"TX Frequency", "TX Mode", "TX Passband"}},
    {'J', "set_rit", Command::SetRit, 1, 1, kVfo, kDone, kNone},
    {'j', "get_rit", Command::GetRit, 0, 0, kVfo, kRead, {"RIT"}},
    {'Z', "set_xit", Command::SetXit, 1, 1, kVfo, kDone, kNone},
    {'z', "get_xit", Command::GetXit, 0, 0, kVfo, kRead, {"XIT"}},
    {'E', "set_mem", Command::SetMemory, 1, 1, kVfo, kDone, kNone},
    {'e', "get_mem", Command::GetMemory, 0, 0, kVfo, kRead, {"Memory#"}},
    {'L', "set_level", Command::SetLevel, 1, 2, kVfo, kDone, kNone, kLists},
    {'l', "get_level", Command::GetLevel, 1, 1, kVfo, kBareRead, {"Level Value"}, kLists},
    {'U', "set_func", Command::SetFunction, 1, 2, kVfo, kDone, kNone, kLists},
    {'u', "get_func", Command::GetFunction, 1, 1, kVfo, kBareRead, {"Func Status"}, kLists},
    {'G', "vfo_op", Command::VfoOperation, 1, 1, kVfo, kDone, kNone, kLists},
    {'_', "get_info", Command::GetInfo, 0, 0, kNoVfo, kRead, {"Info"}},
    {0, "get_powerstat", Command::GetPowerStatus, 0, 0, kNoVfo, kRead, {"Power Status"}},
    {0, "chk_vfo", Command::CheckVfo, 0, 0, kNoVfo, kRead, {"ChkVFO"}},
    {0, "dump_state", Command::DumpState, 0, 0, kNoVfo, kRead, kNone},
    {'1', "dump_caps", Command::DumpCaps, 0, 0, kNoVfo, kDone, kNone},
    {0, "set_vfo_opt", Command::SetVfoOption, 1, 1, kNoVfo, kDone, kNone},
    {0, "set_lock_mode", Command::SetLockMode, 1, 1, kNoVfo, kDone, kNone},
    {0, "get_lock_mode", Command::GetLockMode, 0, 0, kNoVfo, kDoneOnItsLine, {"Locked"}},
    {0,
     "get_vfo_info",
     Command::GetVfoInfo,
     1,
     1,
     kNoVfo,
     kRead,
     {"Freq", "Mode", "Width", "Split", "SatMode"},
     kLists},
    {0, "get_rig_info", Command::GetRigInfo, 0, 0, kNoVfo, kRead, kNone},
    {0, "get_vfo_list", Command::GetVfoList, 0, 0, kNoVfo, kReadOnItsLine, {"VFOs"}},
    // Its block is labelled in the extended answer.
    {0, "get_modes", Command::GetModes, 0, 0, kNoVfo, kRead, {"Modes"}},
    {0, "get_mode_bandwidths", Command::GetModeBandwidths, 1, 1, kNoVfo, kDone, kNone},
    {0, "stream_caps", Command::StreamCaps, 0, 0, kNoVfo, kRead, kNone},
    {'q', "quit", Command::Quit, 0, 0, kNoVfo, kDone, kNone},
    {'Q', "quit", Command::Quit, 0, 0, kNoVfo, kDone, kNone},
    {'N', "set_ts", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'n', "get_ts", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'P', "set_parm", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'p', "get_parm", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'B', "set_bank", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'g', "scan", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'H', "set_channel", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'h', "get_channel", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'A', "set_trn", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'a', "get_trn", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'R', "set_rptr_shift", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'r', "get_rptr_shift", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'O', "set_rptr_offs", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'o', "get_rptr_offs", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'C', "set_ctcss_tone", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'c', "get_ctcss_tone", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'D', "set_dcs_code", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'d', "get_dcs_code", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'Y', "set_ant", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'y', "get_ant", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'*', "reset", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'b', "send_morse", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'w', "send_cmd", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'W', "send_cmd_rx", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'3', "dump_conf", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'2', "power2mW", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {'4', "mW2power", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "set_powerstat", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "get_dcd", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "send_dtmf", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "recv_dtmf", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "set_ctcss_sql", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "get_ctcss_sql", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "set_dcs_sql", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "get_dcs_sql", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "get_clock", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "set_clock", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "send_voice_mem", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "stop_morse", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "wait_morse", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "stop_voice_mem", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "send_raw", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "set_conf", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "get_conf", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "stream_open", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
    {0, "stream_list", Command::NotOffered, 0, 9, kNoVfo, kDone, kNone},
}};

// Gives the first row that matches, case included. A short name must be exactly one character, so
// "get_freq" without its backslash is not found. Rows without a short name hold 0 there, which no
// typed character equals because parseRequest has already refused control characters. "quit"
// stands in two rows, for q and Q; the long name finds the q row, which is otherwise the same.
const CommandEntry* findCommand(std::string_view name, bool longName) {
  const auto it = std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandEntry& c) {
    // The conditional binds looser than &&, so the size test belongs to the short-name branch and
    // guards name[0] against an empty name.
    return longName ? c.longName == name : name.size() == 1 && c.shortName == name[0];
  });
  // The pointer leads into the constant table, so a Request may keep it for as long as the program
  // runs.
  return it == kCommands.end() ? nullptr : &*it;
}

// A carriage return counts as not text, so the line end must be off before the line comes here. An
// empty line passes and is dealt with as blank later.
bool isText(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return c == '\t' || (code >= 0x20 && code < 0x7f);
  });
}

// Runs of blanks count as one and there is no quoting: " F  14250000 " gives "F" and "14250000".
// The tokens are copies, so they outlive the line they came from.
std::vector<std::string> tokensOf(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line make a last pass that finds no word. Without this test it
    // would add an empty token, and parseRequest reads the first character of the first token
    // unchecked.
    if (i > start) tokens.emplace_back(line.substr(start, i - start));
  }
  return tokens;
}

// None of these characters is a short name in the table, so taking one off never hides a command.
bool isStylePrefix(char c) {
  return c == '+' || c == ';' || c == '|' || c == ',';
}

}  // namespace

// No row and no style are set, so whoever answers has to look at the fault before using entry.
Request overlongRequest() {
  Request request;
  request.fault = LineFault::Overlong;
  return request;
}

// True means that an answer is due, not that the line is good: the caller must still check fault.
// For example, "+f VFOA" in VFO mode gives the get_freq row, the extended style, vfo "VFOA" and no
// arguments.
bool parseRequest(std::string_view line, bool vfoMode, Request& request) {
  // The caller may reuse one Request for many lines; without this reset, the arguments, style or
  // fault of the line before would show through on an early return.
  request = Request{};
  request.vfoMode = vfoMode;
  // This comes before the prefix is read, so such a line keeps the plain style even if it starts
  // with "+".
  if (!isText(line)) {
    request.fault = LineFault::NotText;
    return true;
  }
  std::vector<std::string> tokens = tokensOf(line);
  if (tokens.empty()) return false;

  std::string word = tokens.front();
  // word[0] exists because tokensOf gives no empty tokens. One prefix character is taken at most:
  // "++f" leaves "+f", which is an unknown command.
  if (isStylePrefix(word[0])) {
    request.style.extended = true;
    request.style.separator = word[0] == '+' ? '\n' : word[0];
    word.erase(0, 1);
    // "+ f": the prefix stands apart from the command.
    if (word.empty() && tokens.size() > 1) {
      // The prefix token has to go, because the arguments are taken from the second token on;
      // otherwise "+ f" would pass "f" as an argument of itself.
      tokens.erase(tokens.begin());
      word = tokens.front();
    }
  }
  // Tested after the prefix is off, so "+\get_freq" is read as a long name in the extended style.
  const bool longName = !word.empty() && word[0] == '\\';
  if (longName) word.erase(0, 1);
  request.name = word;
  request.args.assign(tokens.begin() + 1, tokens.end());
  // In VFO mode a command that names no VFO stands for the one in use, in its answer too.
  request.vfo = "currVFO";

  // A prefix or a backslash with nothing after it leaves the word empty and ends as an unknown
  // command.
  request.entry = word.empty() ? nullptr : findCommand(word, longName);
  if (request.entry == nullptr) {
    request.fault = LineFault::UnknownCommand;
    return true;
  }
  // Short and long spellings now carry the same name; the word as typed remains only for an
  // unknown command.
  request.name = request.entry->longName;
  // The first argument is taken as the VFO without checking that it names one. "F 14250000" in VFO
  // mode therefore makes the frequency the VFO, leaves no arguments and fails the count below.
  if (vfoMode && request.entry->takesVfo) {
    if (request.args.empty()) {
      request.fault = LineFault::WrongArguments;
      return true;
    }
    request.vfo = request.args.front();
    request.args.erase(request.args.begin());
  }
  // A listing ("M ?", "l ?") asks what the radio offers.
  const bool listing =
      request.entry->lists && request.args.size() == 1 && request.args.front() == "?";
  // The limits leave out the VFO, which is already removed. A listing is not marked in the
  // Request: its "?" stays in args for the code that carries out the command to recognise.
  if (!listing && (request.args.size() < request.entry->minArgs ||
                   request.args.size() > request.entry->maxArgs)) {
    // The row, the style and the arguments stay filled in, so the answer to this fault can still
    // follow the style the client asked for.
    request.fault = LineFault::WrongArguments;
  }
  return true;
}

}  // namespace quorvan::share
