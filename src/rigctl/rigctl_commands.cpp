/*
 * Turns one line from a client into a Request and holds the table of commands it is matched
 * against. parseRequest checks the characters, splits the line at blanks, takes off a style
 * prefix, looks the command up in kCommands, then removes the VFO and counts the arguments. The
 * order matters: whether a VFO is expected and how many arguments fit are known only from the
 * entry found. A bad line still counts as a request, with its fault set; only a blank one gives
 * none. No handler is called here; the entry carries it along.
 */
#include "rigctl/rigctl_commands.hpp"

#include <algorithm>
#include <array>

#include "rigctl/rigctl_handlers.hpp"

namespace quorvan::share {

namespace {

using Labels = std::array<std::string_view, 5>;
constexpr Labels kNone = {};
// These names stand for the flag columns of kCommands, where bare true and false would be hard to
// tell apart.
constexpr bool kVfo = true;  // takes a VFO in VFO mode
constexpr bool kNoVfo = false;
constexpr bool kRadio = true;  // needs the radio
constexpr bool kNoRadio = false;
constexpr bool kLists = true;  // "?" asks what the radio offers

constexpr AnswerForm kRead{.valuesAlone = true};                         // labelled when extended
constexpr AnswerForm kBareRead{.valuesAlone = true, .labelled = false};  // bare when extended
constexpr AnswerForm kDone{};  // "RPRT 0" after any values
// Values that end their own line in the extended answer, with "RPRT 0" after them plainly too.
constexpr AnswerForm kDoneOnItsLine{.endsItsLine = true};
constexpr AnswerForm kReadOnItsLine{.valuesAlone = true, .endsItsLine = true};
constexpr AnswerForm kCheckVfo{.valuesAlone = true, .labelOnly = true};
constexpr AnswerForm kVfoInfo{.valuesAlone = true, .colonAfterVfo = false};
constexpr AnswerForm kQuit{.plainOnSuccess = true};

// A command of the protocol that this radio cannot carry out: it answers that the function is
// not available, and takes any number of arguments.
constexpr CommandEntry unavailable(char shortName, std::string_view longName) {
  // Zero to nine arguments pass the count in parseRequest. With kNoVfo a VFO sent in VFO mode
  // stays among them, and with kNoRadio the entry does not ask for the radio.
  return {shortName, longName, 0, 9, kNoVfo, kDone, kNone, rigctl::notOffered, kNoRadio};
}

// The commands in the protocol's own names, with rigctld's answer forms: short name, long name,
// fewest and most arguments, VFO, answer form, labels, handler, whether it needs the radio, and
// whether "?" lists what the radio offers.
// clang-format off
constexpr auto kCommands = std::to_array<CommandEntry>({
    {'F', "set_freq", 1, 1, kVfo, kDone, kNone, rigctl::setFrequency, kRadio},
    {'f', "get_freq", 0, 0, kVfo, kRead, {"Frequency"}, rigctl::getFrequency, kRadio},
    {'M', "set_mode", 1, 2, kVfo, kDone, kNone, rigctl::setMode, kRadio, kLists},
    {'m', "get_mode", 0, 0, kVfo, kRead, {"Mode", "Passband"}, rigctl::getMode, kRadio},
    {'V', "set_vfo", 1, 1, kNoVfo, kDone, kNone, rigctl::setVfo, kRadio, kLists},
    {'v', "get_vfo", 0, 0, kNoVfo, kRead, {"VFO"}, rigctl::getVfo, kRadio},
    {'T', "set_ptt", 1, 1, kVfo, kDone, kNone, rigctl::setPtt, kRadio},
    {'t', "get_ptt", 0, 0, kVfo, kRead, {"PTT"}, rigctl::getPtt, kRadio},
    {'S', "set_split_vfo", 2, 2, kVfo, kDone, kNone, rigctl::setSplitVfo, kRadio},
    {'s', "get_split_vfo", 0, 0, kVfo, kRead, {"Split", "TX VFO"}, rigctl::getSplitVfo, kRadio},
    {'I', "set_split_freq", 1, 1, kVfo, kDone, kNone, rigctl::setSplitFrequency, kRadio},
    {'i', "get_split_freq", 0, 0, kVfo, kRead, {"TX Frequency"}, rigctl::getSplitFrequency, kRadio},
    {'X', "set_split_mode", 1, 2, kVfo, kDone, kNone, rigctl::setSplitMode, kRadio, kLists},
    {'x', "get_split_mode", 0, 0, kVfo, kRead, {"TX Mode", "TX Passband"}, rigctl::getSplitMode,
        kRadio},
    {'K', "set_split_freq_mode", 1, 3, kVfo, kDone, kNone, rigctl::setSplitFrequencyMode, kRadio,
        kLists},
    {'k', "get_split_freq_mode", 0, 0, kVfo, kRead, {"TX Frequency", "TX Mode", "TX Passband"},
        rigctl::getSplitFrequencyMode, kRadio},
    // RIT and XIT are the radio's one offset.
    {'J', "set_rit", 1, 1, kVfo, kDone, kNone, rigctl::setOffset, kRadio},
    {'j', "get_rit", 0, 0, kVfo, kRead, {"RIT"}, rigctl::getOffset, kRadio},
    {'Z', "set_xit", 1, 1, kVfo, kDone, kNone, rigctl::setOffset, kRadio},
    {'z', "get_xit", 0, 0, kVfo, kRead, {"XIT"}, rigctl::getOffset, kRadio},
    {'E', "set_mem", 1, 1, kVfo, kDone, kNone, rigctl::setMemory, kRadio},
    {'e', "get_mem", 0, 0, kVfo, kRead, {"Memory#"}, rigctl::getMemory, kRadio},
    {'L', "set_level", 1, 2, kVfo, kDone, kNone, rigctl::setLevel, kRadio, kLists},
    {'l', "get_level", 1, 1, kVfo, kBareRead, {"Level Value"}, rigctl::getLevel, kRadio, kLists},
    {'U', "set_func", 1, 2, kVfo, kDone, kNone, rigctl::setFunction, kRadio, kLists},
    {'u', "get_func", 1, 1, kVfo, kBareRead, {"Func Status"}, rigctl::getFunction, kRadio, kLists},
    {'G', "vfo_op", 1, 1, kVfo, kDone, kNone, rigctl::vfoOperation, kRadio, kLists},
    {'_', "get_info", 0, 0, kNoVfo, kRead, {"Info"}, rigctl::getInfo, kNoRadio},
    {0, "get_powerstat", 0, 0, kNoVfo, kRead, {"Power Status"}, rigctl::getPowerStatus, kRadio},
    {0, "chk_vfo", 0, 0, kNoVfo, kCheckVfo, {"ChkVFO"}, rigctl::checkVfo, kNoRadio},
    {0, "dump_state", 0, 0, kNoVfo, kRead, kNone, rigctl::dumpState, kNoRadio},
    {'1', "dump_caps", 0, 0, kNoVfo, kDone, kNone, rigctl::dumpCaps, kNoRadio},
    {0, "set_vfo_opt", 1, 1, kNoVfo, kDone, kNone, rigctl::setVfoOption, kNoRadio},
    {0, "set_lock_mode", 1, 1, kNoVfo, kDone, kNone, rigctl::setLockMode, kNoRadio},
    {0, "get_lock_mode", 0, 0, kNoVfo, kDoneOnItsLine, {"Locked"}, rigctl::getLockMode, kNoRadio},
    {0, "get_vfo_info", 1, 1, kNoVfo, kVfoInfo, {"Freq", "Mode", "Width", "Split", "SatMode"},
        rigctl::getVfoInfo, kRadio, kLists},
    {0, "get_rig_info", 0, 0, kNoVfo, kRead, kNone, rigctl::getRigInfo, kRadio},
    {0, "get_vfo_list", 0, 0, kNoVfo, kReadOnItsLine, {"VFOs"}, rigctl::getVfoList, kNoRadio},
    // Its block is labelled in the extended answer.
    {0, "get_modes", 0, 0, kNoVfo, kRead, {"Modes"}, rigctl::getModes, kNoRadio},
    {0, "get_mode_bandwidths", 1, 1, kNoVfo, kDone, kNone, rigctl::getModeBandwidths, kNoRadio},
    {0, "stream_caps", 0, 0, kNoVfo, kRead, kNone, rigctl::streamCaps, kNoRadio},
    {'q', "quit", 0, 0, kNoVfo, kQuit, kNone, rigctl::quit, kNoRadio},
    {'Q', "quit", 0, 0, kNoVfo, kQuit, kNone, rigctl::quit, kNoRadio},
    unavailable('N', "set_ts"),
    unavailable('n', "get_ts"),
    unavailable('P', "set_parm"),
    unavailable('p', "get_parm"),
    unavailable('B', "set_bank"),
    unavailable('g', "scan"),
    unavailable('H', "set_channel"),
    unavailable('h', "get_channel"),
    unavailable('A', "set_trn"),
    unavailable('a', "get_trn"),
    unavailable('R', "set_rptr_shift"),
    unavailable('r', "get_rptr_shift"),
    unavailable('O', "set_rptr_offs"),
    unavailable('o', "get_rptr_offs"),
    unavailable('C', "set_ctcss_tone"),
    unavailable('c', "get_ctcss_tone"),
    unavailable('D', "set_dcs_code"),
    unavailable('d', "get_dcs_code"),
    unavailable('Y', "set_ant"),
    unavailable('y', "get_ant"),
    unavailable('*', "reset"),
    unavailable('b', "send_morse"),
    unavailable('w', "send_cmd"),
    unavailable('W', "send_cmd_rx"),
    unavailable('3', "dump_conf"),
    unavailable('2', "power2mW"),
    unavailable('4', "mW2power"),
    unavailable(0, "set_powerstat"),
    unavailable(0, "get_dcd"),
    unavailable(0, "send_dtmf"),
    unavailable(0, "recv_dtmf"),
    unavailable(0, "set_ctcss_sql"),
    unavailable(0, "get_ctcss_sql"),
    unavailable(0, "set_dcs_sql"),
    unavailable(0, "get_dcs_sql"),
    unavailable(0, "get_clock"),
    unavailable(0, "set_clock"),
    unavailable(0, "send_voice_mem"),
    unavailable(0, "stop_morse"),
    unavailable(0, "wait_morse"),
    unavailable(0, "stop_voice_mem"),
    unavailable(0, "send_raw"),
    unavailable(0, "set_conf"),
    unavailable(0, "get_conf"),
    unavailable(0, "stream_open"),
    unavailable(0, "stream_list"),
});
// clang-format on

const CommandEntry* findCommand(std::string_view name, bool longName) {
  // A long name matches whole, a short one only as a single character with its case kept, so 'F'
  // sets and 'f' reads. Commands without a short name hold 0 there, which cannot match because
  // isText has turned away lines with that character. The first match wins: the long name "quit"
  // finds the 'q' row.
  const auto it = std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandEntry& c) {
    return longName ? c.longName == name : name.size() == 1 && c.shortName == name[0];
  });
  return it == kCommands.end() ? nullptr : &*it;
}

bool isText(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    // Bytes from 0x80 up may be negative as char; as unsigned values they fail the test against
    // 0x7f. A carriage return or line feed fails too, so the line must come without its ending.
    const auto code = static_cast<unsigned char>(c);
    return c == '\t' || (code >= 0x20 && code < 0x7f);
  });
}

std::vector<std::string> tokensOf(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave nothing between start and i, and the test keeps that
    // from becoming an empty word. parseRequest relies on this when it reads word[0].
    if (i > start) tokens.emplace_back(line.substr(start, i - start));
  }
  return tokens;
}

bool isStylePrefix(char c) {
  return c == '+' || c == ';' || c == '|' || c == ',';
}

}  // namespace

std::span<const CommandEntry> rigctlCommands() {
  return kCommands;
}

// Carries the fault alone; name, arguments and VFO stay at their defaults, since no line is read.
Request overlongRequest() {
  Request request;
  request.fault = LineFault::Overlong;
  return request;
}

// Returns whether there is a request at all, not whether it is good: a blank line gives false, a
// faulty one true with fault set, which the caller has to test before it uses entry.
bool parseRequest(std::string_view line, bool vfoMode, Request& request) {
  // Clears whatever an earlier line left in the object, so a caller may reuse it.
  request = Request{};
  request.vfoMode = vfoMode;
  if (!isText(line)) {
    request.fault = LineFault::NotText;
    return true;
  }
  std::vector<std::string> tokens = tokensOf(line);
  if (tokens.empty()) return false;

  std::string word = tokens.front();
  if (isStylePrefix(word[0])) {
    request.style.extended = true;
    // '+' stands for a line break as separator; ';', '|' and ',' stand for themselves.
    request.style.separator = word[0] == '+' ? '\n' : word[0];
    word.erase(0, 1);
    // "+ f": the prefix stands apart from the command.
    if (word.empty() && tokens.size() > 1) {
      // Dropping the bare prefix makes the command the first token again, which the argument copy
      // below counts on. A prefix with nothing after it leaves word empty and ends as
      // UnknownCommand.
      tokens.erase(tokens.begin());
      word = tokens.front();
    }
  }
  // The backslash decides the kind of lookup: "\get_freq" is a long name, while "get_freq" without
  // it is more than one character and matches nothing.
  const bool longName = !word.empty() && word[0] == '\\';
  if (longName) word.erase(0, 1);
  // Holds the word as typed for an unknown command; one that is found replaces it with its long
  // name.
  request.name = word;
  request.args.assign(tokens.begin() + 1, tokens.end());
  // In VFO mode a command that names no VFO stands for the one in use, in its answer too.
  request.vfo = "currVFO";

  request.entry = word.empty() ? nullptr : findCommand(word, longName);
  if (request.entry == nullptr) {
    request.fault = LineFault::UnknownCommand;
    return true;
  }
  request.name = request.entry->longName;
  // The first argument is taken as the VFO whatever it says; its name is not checked here. In VFO
  // mode "F 14250000" thus loses its frequency to the VFO and fails the count below with
  // WrongArguments.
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
  // The count is taken after the VFO is removed, so minArgs and maxArgs never include it, and "M
  // VFOA ?" in VFO mode is still a listing. The entry stays set beside the fault.
  if (!listing && (request.args.size() < request.entry->minArgs ||
                   request.args.size() > request.entry->maxArgs)) {
    request.fault = LineFault::WrongArguments;
  }
  return true;
}

}  // namespace quorvan::share
