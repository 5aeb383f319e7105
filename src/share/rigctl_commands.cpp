#include "share/rigctl_commands.hpp"

#include <algorithm>

namespace quorvan::share {

namespace {

constexpr std::array<std::string_view, 2> kNone = {};

// The commands in the protocol's own names. Those the radio cannot carry out answer that the
// function is not available; any number of arguments is taken for them.
constexpr std::array<CommandEntry, 75> kCommands = {{
    {'F', "set_freq", Command::SetFrequency, 1, 1, kNone},
    {'f', "get_freq", Command::GetFrequency, 0, 0, {"Frequency"}},
    {'M', "set_mode", Command::SetMode, 1, 2, kNone},
    {'m', "get_mode", Command::GetMode, 0, 0, {"Mode", "Passband"}},
    {'V', "set_vfo", Command::SetVfo, 1, 1, kNone},
    {'v', "get_vfo", Command::GetVfo, 0, 0, {"VFO"}},
    {'T', "set_ptt", Command::SetPtt, 1, 1, kNone},
    {'t', "get_ptt", Command::GetPtt, 0, 0, {"PTT"}},
    {'S', "set_split_vfo", Command::SetSplitVfo, 2, 2, kNone},
    {'s', "get_split_vfo", Command::GetSplitVfo, 0, 0, {"Split", "TX VFO"}},
    {'I', "set_split_freq", Command::SetSplitFrequency, 1, 1, kNone},
    {'i', "get_split_freq", Command::GetSplitFrequency, 0, 0, {"TX Frequency"}},
    {'J', "set_rit", Command::SetRit, 1, 1, kNone},
    {'j', "get_rit", Command::GetRit, 0, 0, {"RIT"}},
    {'Z', "set_xit", Command::SetXit, 1, 1, kNone},
    {'z', "get_xit", Command::GetXit, 0, 0, {"XIT"}},
    {'E', "set_mem", Command::SetMemory, 1, 1, kNone},
    {'e', "get_mem", Command::GetMemory, 0, 0, {"Memory#"}},
    {'L', "set_level", Command::SetLevel, 2, 2, kNone},
    {'l', "get_level", Command::GetLevel, 1, 1, {"Level Value"}},
    {'U', "set_func", Command::SetFunction, 2, 2, kNone},
    {'u', "get_func", Command::GetFunction, 1, 1, {"Func Status"}},
    {'G', "vfo_op", Command::VfoOperation, 1, 1, kNone},
    {'_', "get_info", Command::GetInfo, 0, 0, {"Info"}},
    {0, "get_powerstat", Command::GetPowerStatus, 0, 0, {"Power Status"}},
    {0, "chk_vfo", Command::CheckVfo, 0, 0, {"ChkVFO"}},
    {0, "dump_state", Command::DumpState, 0, 0, kNone},
    {0, "set_vfo_opt", Command::SetVfoOption, 1, 1, kNone},
    {0, "get_lock_mode", Command::GetLockMode, 0, 0, {"Locked"}},
    {0, "set_lock_mode", Command::NotOffered, 0, 9, kNone},
    {'q', "quit", Command::Quit, 0, 0, kNone},
    {'Q', "quit", Command::Quit, 0, 0, kNone},
    {'X', "set_split_mode", Command::NotOffered, 0, 9, kNone},
    {'x', "get_split_mode", Command::NotOffered, 0, 9, kNone},
    {'K', "set_split_freq_mode", Command::NotOffered, 0, 9, kNone},
    {'k', "get_split_freq_mode", Command::NotOffered, 0, 9, kNone},
    {'N', "set_ts", Command::NotOffered, 0, 9, kNone},
    {'n', "get_ts", Command::NotOffered, 0, 9, kNone},
    {'P', "set_parm", Command::NotOffered, 0, 9, kNone},
    {'p', "get_parm", Command::NotOffered, 0, 9, kNone},
    {'B', "set_bank", Command::NotOffered, 0, 9, kNone},
    {'g', "scan", Command::NotOffered, 0, 9, kNone},
    {'H', "set_channel", Command::NotOffered, 0, 9, kNone},
    {'h', "get_channel", Command::NotOffered, 0, 9, kNone},
    {'A', "set_trn", Command::NotOffered, 0, 9, kNone},
    {'a', "get_trn", Command::NotOffered, 0, 9, kNone},
    {'R', "set_rptr_shift", Command::NotOffered, 0, 9, kNone},
    {'r', "get_rptr_shift", Command::NotOffered, 0, 9, kNone},
    {'O', "set_rptr_offs", Command::NotOffered, 0, 9, kNone},
    {'o', "get_rptr_offs", Command::NotOffered, 0, 9, kNone},
    {'C', "set_ctcss_tone", Command::NotOffered, 0, 9, kNone},
    {'c', "get_ctcss_tone", Command::NotOffered, 0, 9, kNone},
    {'D', "set_dcs_code", Command::NotOffered, 0, 9, kNone},
    {'d', "get_dcs_code", Command::NotOffered, 0, 9, kNone},
    {'Y', "set_ant", Command::NotOffered, 0, 9, kNone},
    {'y', "get_ant", Command::NotOffered, 0, 9, kNone},
    {'*', "reset", Command::NotOffered, 0, 9, kNone},
    {'b', "send_morse", Command::NotOffered, 0, 9, kNone},
    {'w', "send_cmd", Command::NotOffered, 0, 9, kNone},
    {'W', "send_cmd_rx", Command::NotOffered, 0, 9, kNone},
    {'1', "dump_caps", Command::NotOffered, 0, 9, kNone},
    {'3', "dump_conf", Command::NotOffered, 0, 9, kNone},
    {'2', "power2mW", Command::NotOffered, 0, 9, kNone},
    {'4', "mW2power", Command::NotOffered, 0, 9, kNone},
    {0, "set_powerstat", Command::NotOffered, 0, 9, kNone},
    {0, "get_dcd", Command::NotOffered, 0, 9, kNone},
    {0, "send_dtmf", Command::NotOffered, 0, 9, kNone},
    {0, "recv_dtmf", Command::NotOffered, 0, 9, kNone},
    {0, "set_ctcss_sql", Command::NotOffered, 0, 9, kNone},
    {0, "get_ctcss_sql", Command::NotOffered, 0, 9, kNone},
    {0, "get_vfo_info", Command::NotOffered, 0, 9, kNone},
    {0, "get_rig_info", Command::NotOffered, 0, 9, kNone},
    {0, "get_clock", Command::NotOffered, 0, 9, kNone},
    {0, "set_clock", Command::NotOffered, 0, 9, kNone},
    {0, "send_voice_mem", Command::NotOffered, 0, 9, kNone},
}};

const CommandEntry* findCommand(std::string_view name, bool longName) {
  const auto it = std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandEntry& c) {
    return longName ? c.longName == name : name.size() == 1 && c.shortName == name[0];
  });
  return it == kCommands.end() ? nullptr : &*it;
}

bool isText(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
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
    if (i > start) tokens.emplace_back(line.substr(start, i - start));
  }
  return tokens;
}

bool isStylePrefix(char c) {
  return c == '+' || c == ';' || c == '|' || c == ',';
}

}  // namespace

Request overlongRequest() {
  Request request;
  request.fault = LineFault::Overlong;
  return request;
}

bool parseRequest(std::string_view line, Request& request) {
  request = Request{};
  if (!isText(line)) {
    request.fault = LineFault::NotText;
    return true;
  }
  std::vector<std::string> tokens = tokensOf(line);
  if (tokens.empty()) return false;

  std::string word = tokens.front();
  if (isStylePrefix(word[0])) {
    request.style.extended = true;
    request.style.separator = word[0] == '+' ? '\n' : word[0];
    word.erase(0, 1);
    // "+ f": the prefix stands apart from the command.
    if (word.empty() && tokens.size() > 1) {
      tokens.erase(tokens.begin());
      word = tokens.front();
    }
  }
  const bool longName = !word.empty() && word[0] == '\\';
  if (longName) word.erase(0, 1);
  request.name = word;
  request.args.assign(tokens.begin() + 1, tokens.end());

  request.entry = word.empty() ? nullptr : findCommand(word, longName);
  if (request.entry == nullptr) {
    request.fault = LineFault::UnknownCommand;
  } else if (request.args.size() < request.entry->minArgs ||
             request.args.size() > request.entry->maxArgs) {
    request.fault = LineFault::WrongArguments;
  }
  if (request.entry != nullptr) request.name = request.entry->longName;
  return true;
}

}  // namespace quorvan::share
