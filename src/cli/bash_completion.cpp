// The bash completion script.
#include "cli/bash_completion.hpp"

#include "cli/option_table.hpp"

namespace quorvan {

namespace {

// A program name may hold characters a function name is better without: "ts450-sim" gives
// _ts450_sim.
std::string functionName(std::string_view program) {
  std::string name = "_";
  for (const char c : program) name += (c == '-' || c == '.') ? '_' : c;
  return name;
}

// "--com1|--com2" for the options whose value completes the given way.
std::string patternOf(std::span<const CompletedOption> options, CompletedOption::Value value) {
  // Builds the pattern of one case branch of the script. It stays empty when no option has this
  // kind of value, and the callers then leave the branch out, since a branch without a pattern is
  // a syntax error in bash.
  std::string pattern;
  for (const CompletedOption& option : options) {
    if (option.value != value) continue;
    if (!pattern.empty()) pattern += '|';
    pattern += "--" + option.name;
    if (option.shortName != 0) pattern += std::string("|-") + option.shortName;
  }
  return pattern;
}

}  // namespace

// The words are tested before the name, so --handshake, whose value is named MODE but has the
// words "rtscts none", completes from its words.
CompletedOption::Value completedValueOf(std::string_view valueName, std::string_view words) {
  if (!words.empty()) return CompletedOption::Value::Words;
  if (valueName.empty()) return CompletedOption::Value::None;
  // Brackets come off only when they enclose the whole name: "[LOGBOOK]" becomes LOGBOOK and
  // completes as a file, while "[ADDRESS:]PORT" ends in a letter, stays as it is and falls through
  // to free text.
  if (valueName.starts_with('[') && valueName.ends_with(']')) {
    valueName = valueName.substr(1, valueName.size() - 2);
  }
  if (valueName == "DEVICE") return CompletedOption::Value::Device;
  if (valueName == "FILE" || valueName == "PATH" || valueName == "LOGBOOK") {
    return CompletedOption::Value::File;
  }
  return CompletedOption::Value::Free;
}

std::vector<CompletedOption> quorvanCompletedOptions() {
  std::vector<CompletedOption> options;
  for (const OptionRow& row : optionTable()) {
    options.push_back({std::string(row.name), row.shortName,
                       completedValueOf(row.valueName, row.valueWords),
                       std::string(row.valueWords)});
  }
  return options;
}

std::string bashCompletionScript(std::string_view program, std::span<const CompletedOption> options,
                                 std::string_view deviceRoot, std::string_view sysRoot) {
  const std::string function = functionName(program);
  const std::string root(deviceRoot);
  const std::string tty = std::string(sysRoot) + "/class/tty/";
  std::string names;
  for (const CompletedOption& option : options) {
    // Blank-separated for compgen -W below, the short name after its long one: "--help -h
    // --version -V".
    names += (names.empty() ? "--" : " --") + option.name;
    if (option.shortName != 0) names += std::string(" -") + option.shortName;
  }

  std::string script = "# bash completion for " + std::string(program) +
                       ", written from its option table at build time.\n"
                       "# Options that take a device complete the serial devices under " +
                       root + " that --list-ports lists.\n\n";
  // The port listing's rules: a by-id name that leads to a device; ttyUSB, ttyACM and ttyS with
  // a number; a ttyS port only where the kernel has hardware behind it (its type is not 0, the
  // kernel's "unknown port", or without a type, a driver is bound).
  script += function +
            "_devices() {\n"
            "  local device name type\n"
            "  for device in " +
            root + "/serial/by-id/* " + root + "/ttyUSB* " + root + "/ttyACM* " + root +
            "/ttyS*; do\n"
            "    [[ -e $device && $device == \"$1\"* ]] || continue\n"
            "    name=${device##*/}\n"
            "    if [[ $device != " +
            root +
            "/serial/by-id/* ]]; then\n"
            "      [[ $name =~ ^tty(USB|ACM|S)[0-9]+$ ]] || continue\n"
            "    fi\n"
            "    if [[ $name == ttyS* && $device != " +
            root +
            "/serial/by-id/* ]]; then\n"
            "      type=\n"
            "      { read -r type <\"" +
            tty +
            "$name/type\"; } 2>/dev/null\n"
            "      if [[ $type =~ ^[0-9]+$ ]]; then\n"
            "        ((type != 0)) || continue\n"
            "      else\n"
            "        [[ -e " +
            tty +
            "$name/device/driver ]] || continue\n"
            "      fi\n"
            "    fi\n"
            "    COMPREPLY+=(\"$device\")\n"
            "  done\n"
            "  return 0\n"
            "}\n\n";
  // Bash splits words at '=' by default. For --com1=/dev/t the current word is /dev/t and the one
  // before it '=', so prev is taken from two words back, --com1. For --com1= the current word is
  // '=' itself and prev is already right, so only cur is emptied; left as '=', it would match no
  // device.
  script += function +
            "() {\n"
            "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
            "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
            "  COMPREPLY=()\n"
            "  # --option=value arrives as three words: the option, '=' and the value.\n"
            "  if [[ $cur == = ]]; then\n"
            "    cur=\n"
            "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
            "    prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
            "  fi\n"
            "  case $prev in\n";
  // The branch has to return: the mapfile at the end of the function fills COMPREPLY afresh and
  // would replace the devices with option names.
  if (const std::string p = patternOf(options, CompletedOption::Value::Device); !p.empty()) {
    script += "    " + p + ")\n      " + function + "_devices \"$cur\"\n      return ;;\n";
  }
  // With compopt -o filenames readline treats the results as paths, adding a slash to a directory
  // and quoting blanks. mapfile reads compgen's output line by line, so a name with a blank stays
  // one entry.
  if (const std::string p = patternOf(options, CompletedOption::Value::File); !p.empty()) {
    script += "    " + p +
              ")\n"
              "      compopt -o filenames 2>/dev/null\n"
              "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
              "      return ;;\n";
  }
  // Each of these options needs a branch of its own because the word lists differ: "--handshake r"
  // completes to rtscts.
  for (const CompletedOption& option : options) {
    if (option.value != CompletedOption::Value::Words) continue;
    script += "    --" + option.name + ")\n      mapfile -t COMPREPLY < <(compgen -W \"" +
              option.words + "\" -- \"$cur\")\n      return ;;\n";
  }
  // These values cannot be foreseen, so the branch returns with COMPREPLY still empty: after
  // --tx-limit nothing is offered, rather than option names. Options without a value get no branch
  // and go on to the names below.
  if (const std::string p = patternOf(options, CompletedOption::Value::Free); !p.empty()) {
    script += "    " + p + ")\n      return ;;\n";
  }
  script +=
      "  esac\n"
      "  mapfile -t COMPREPLY < <(compgen -W \"" +
      names +
      "\" -- \"$cur\")\n"
      "}\n\n"
      "complete -F " +
      function + " " + std::string(program) + "\n";
  return script;
}

}  // namespace quorvan
