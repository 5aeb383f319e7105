// Reading the ts450-sim options by their table.
#include "sim/sim_command_line.hpp"

#include <array>
#include <limits>

#include "licence_notice.hpp"
#include "sim/cat_fields.hpp"

#ifndef QUORVAN_VERSION
// Turns the words after the program name into a SimCommandLine, and prints the help from the same
// kSimOptions rows. The parser splits off an attached value, finds the row with findOption(),
// picks the value and passes it to the row's store function, which checks it and writes it into
// the line being built. A store function returns nothing on success or the tail of an error
// message, which ends parsing as a Mistake. A row whose effect is not Serve ends parsing at once.
#define QUORVAN_VERSION "unknown"
#endif

namespace quorvan::sim {

namespace {

// The limit also stands as text in the message of storeDelay(), so the two must change together.
constexpr std::uint64_t kLongestDelayMs = 60'000;
constexpr std::size_t kHelpTextColumn = 15;

// An empty path arrives both from "--link=" and from "--link" as the last word, since the parser
// passes an empty value in either case.
std::optional<std::string> storeLink(SimCommandLine& line, std::string_view path) {
  if (path.empty()) return "needs a path";
  line.options.link = std::filesystem::path(path);
  return std::nullopt;
}

std::optional<std::string> storeDelay(SimCommandLine& line, std::string_view text) {
  const auto ms = parseDigits(text);
  // The limit itself is accepted: 60000 passes, 60001 is refused.
  if (!ms || *ms > kLongestDelayMs) return "needs milliseconds, 0 to 60000";
  line.options.answerDelay = std::chrono::milliseconds(*ms);
  return std::nullopt;
}

std::optional<std::string> storePace(SimCommandLine& line, std::string_view) {
  line.options.paced = true;
  return std::nullopt;
}

std::optional<std::string> storePanel(SimCommandLine& line, std::string_view) {
  line.frontPanel = true;
  return std::nullopt;
}

std::optional<std::string> storeSeed(SimCommandLine& line, std::string_view text) {
  const auto seed = parseDigits(text);
  // The range is checked before the narrowing cast below, which would otherwise turn 4294967296
  // into seed 0.
  if (!seed || *seed > std::numeric_limits<std::uint32_t>::max()) {
    return "needs a number, 0 to 4294967295";
  }
  line.options.seed = static_cast<std::uint32_t>(*seed);
  return std::nullopt;
}

// The parser calls store for every option it finds without testing for null, so rows that only
// have an effect need this function.
std::optional<std::string> storeNothing(SimCommandLine&, std::string_view) {
  return std::nullopt;
}

// In the order --help lists them.
constexpr std::array kSimOptions = {
    SimOptionRow{"link", 0, "PATH",
                 "also make a symbolic link at PATH to the device (removed at\nthe end)",
                 storeLink},
    SimOptionRow{"delay", 0, "MS", "time from a command's ';' to its answer (default 300)",
                 storeDelay},
    SimOptionRow{"pace", 0, "", "send answers no faster than 4800 baud 8N2", storePace},
    SimOptionRow{"panel", 0, "",
                 "work the front panel with lines on standard input:\n"
                 "a MHZ, b MHZ, mode NAME, vfo a|b|mem, ch NN, tx, rx",
                 storePanel},
    SimOptionRow{"seed", 0, "N", "seed of the band noise and stations (default 1)", storeSeed},
    SimOptionRow{"help", 'h', "", "show this text and exit", storeNothing,
                 SimCommandLine::Action::Help},
    SimOptionRow{"version", 'V', "", "show the version and exit", storeNothing,
                 SimCommandLine::Action::Version},
};

// Starts from a fresh line, so options stored before the mistake are not passed on with it.
SimCommandLine mistake(std::string what) {
  SimCommandLine line;
  line.action = SimCommandLine::Action::Mistake;
  line.mistake = std::move(what);
  return line;
}

const SimOptionRow* findOption(std::string_view word) {
  for (const SimOptionRow& option : kSimOptions) {
    if (word == "--" + std::string(option.name)) return &option;
    // A short option must be the whole word: "-h" matches, but "-hV" matches nothing and is
    // reported as unknown.
    if (option.shortName != 0 && word.size() == 2 && word[0] == '-' &&
        word[1] == option.shortName) {
      return &option;
    }
  }
  return nullptr;
}

// "  -h, --help" or "  --link PATH", then the help text from its column.
std::string usageLines(const SimOptionRow& option) {
  std::string text = "  ";
  if (option.shortName != 0) text += std::string("-") + option.shortName + ", ";
  text += "--" + std::string(option.name);
  if (!option.valueName.empty()) text += " " + std::string(option.valueName);
  // At least two spaces separate the option from its help. "  --link PATH" has 13 characters and
  // is padded to 15, while "  -V, --version" already has 15 and grows to 17.
  text.resize(std::max(text.size() + 2, kHelpTextColumn), ' ');
  for (const char c : option.help) {
    text += c;
    if (c == '\n') text += std::string(kHelpTextColumn, ' ');
  }
  return text + "\n";
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SimOptionRow> simOptionTable() {
  return kSimOptions;
}

SimCommandLine parseSimCommandLine(std::span<const std::string_view> arguments) {
  SimCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view word = arguments[i];
    std::optional<std::string_view> attached;
    // Only words with two dashes are split: "--delay=500" gives "--delay" and "500", while "-h=1"
    // stays whole and is unknown.
    if (const std::size_t equals = word.find('='); word.starts_with("--") && equals != word.npos) {
      attached = word.substr(equals + 1);
      word = word.substr(0, equals);
    }
    if (!word.starts_with("-") || word == "-") {
      return mistake("extra argument '" + std::string(word) + "'");
    }
    const SimOptionRow* option = findOption(word);
    // The message quotes the word as typed, with any "=value"; i still points at it because no
    // value word has been taken yet.
    if (option == nullptr) return mistake("unknown option '" + std::string(arguments[i]) + "'");
    const std::string name = "--" + std::string(option->name);
    std::string_view value;
    if (option->valueName.empty()) {
      // Tests that a value is attached, not that it has text, so "--pace=" is refused too.
      if (attached) return mistake("option '" + name + "' takes no value");
    } else if (attached) {
      value = *attached;
    } else if (i + 1 < arguments.size()) {
      // The next word is taken whatever it looks like: "--link --pace" makes "--pace" the path.
      // Advancing i keeps it from being read as an option.
      value = arguments[++i];
    }
    if (const auto wrong = option->store(line, value)) return mistake(name + " " + *wrong);
    // Words after --help or --version are not looked at, but a mistake before them has already
    // been returned.
    if (option->effect != SimCommandLine::Action::Serve) {
      line.action = option->effect;
      return line;
    }
  }
  return line;
}

std::string simUsage(std::string_view program) {
  std::string text = "Usage: ";
  text += program;
  text += " [OPTION]...\n";
  text +=
      "Simulated Kenwood TS-450S on a pseudo-terminal. Prints the device path on the first\n"
      "line, then answers CAT commands on it until SIGTERM, SIGINT or SIGHUP.\n"
      "\n"
      "Options:\n";
  for (const SimOptionRow& option : kSimOptions) text += usageLines(option);
  return text;
}

std::string simVersionText(std::string_view program) {
  return std::string(program) + " " + QUORVAN_VERSION + "\n" + std::string(kLicenceNotice);
}

}  // namespace quorvan::sim
