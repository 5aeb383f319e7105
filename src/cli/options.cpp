// Parsing the command line by the option table: long options with their value either as the
// next argument or after '=', and the short forms the table gives.
#include "cli/options.hpp"

#include "base/basic_text.hpp"
#include "base/named_text.hpp"
#include "cli/option_table.hpp"
#include "licence_notice.hpp"

#ifndef QUORVAN_VERSION
#define QUORVAN_VERSION "unknown"
#endif

namespace quorvan {

namespace {

constexpr std::size_t kHelpTextColumn = 21;
constexpr std::size_t kTextWidth = 79;

// One line that names the mistake and one that points to --help: the whole usage would scroll
// the mistake out of sight.
EarlyExit mistake(const std::string& what) {
  return EarlyExit{2, true, "quorvan: " + what + "\nTry 'quorvan --help'.\n"};
}

// "  -h, --help" or "  --com1 DEVICE", padded to where the help text starts.
std::string optionColumn(const OptionRow& option) {
  std::string text = "  ";
  if (option.shortName != 0) text += std::string("-") + option.shortName + ", ";
  text += "--" + std::string(option.name);
  if (!option.valueName.empty()) text += " " + std::string(option.valueName);
  // A column too long for its place has the help text start on the line below.
  if (text.size() + 2 > kHelpTextColumn) return text + "\n" + std::string(kHelpTextColumn, ' ');
  text.resize(kHelpTextColumn, ' ');
  return text;
}

std::string optionLines(const OptionRow& option) {
  std::string text = optionColumn(option);
  for (const char c : option.help) {
    text += c;
    if (c == '\n') text += std::string(kHelpTextColumn, ' ');
  }
  return text + "\n";
}

}  // namespace

std::string usageText() {
  std::string text =
      "Usage: quorvan [OPTION]...\n"
      "       quorvan --probe [DEVICE] [OPTION]...\n"
      "       quorvan --export-adif [LOGBOOK] > FILE.adi\n"
      "       quorvan --export-adx [LOGBOOK] > FILE.adx\n"
      "\n"
      "QUORVAN controls a Kenwood TS-450S transceiver through a serial port and shows\n"
      "a live picture of its front panel in an 80x25 (or 80x24) colour terminal.\n"
      "\n"
      "Options:\n";
  for (const OptionRow& option : optionTable()) text += optionLines(option);
  text += "\n";
  const std::string settings =
      "Settings are read from $XDG_CONFIG_HOME/quorvan/quorvan.conf (by default "
      "~/.config/quorvan/quorvan.conf): lines \"key = value\" with the keys " +
      settingsKeysText() + ", as the options of the same names; the command line wins.";
  for (const std::string& line : wrapWords(settings, kTextWidth)) text += line + "\n";
  text +=
      "\n"
      "USB serial adapters are usually /dev/ttyUSB0, or a stable name under\n"
      "/dev/serial/by-id/ (--list-ports shows them). Your user needs access to the\n"
      "device (often the group dialout).\n"
      "\n"
      "A radio that does not answer: run quorvan --probe first, and paste its lines\n"
      "into a bug report with a trace of the run (--trace FILE).\n"
      "\n"
      "An ADIF file goes into any logger (import it as ADIF or .adi) and up to the\n"
      "QSL services: LoTW through TQSL (sign and upload the file), eQSL, QRZ and\n"
      "Club Log through their ADIF upload pages.\n"
      "\n"
      "Keys: Q quits; the screen lists the other keys. More in man quorvan.\n";
  return text;
}

std::string versionText() {
  return std::string("quorvan ") + QUORVAN_VERSION + "\n" + std::string(kLicenceNotice);
}

CommandLine parseCommandLine(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const OptionRow* option = nullptr;
    std::optional<std::string_view> attached;
    if (arg.starts_with("--")) {
      std::string_view name = arg.substr(2);
      if (const auto eq = name.find('='); eq != std::string_view::npos) {
        attached = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
      option = findLongOption(name);
    } else if (arg.size() == 2 && arg[0] == '-') {
      option = findShortOption(arg[1]);
    } else if (!arg.starts_with("-") || arg == "-") {
      // The program takes no arguments of its own: a word here is one too many, often a value
      // given to an option that takes at most one.
      return mistake("extra argument " + quotedText(arg));
    }
    if (option == nullptr) return mistake("unknown option " + quotedText(arg));
    const std::string name = "--" + std::string(option->name);

    std::string_view value;
    if (option->valueName.empty()) {
      if (attached) return mistake("option '" + name + "' takes no value");
    } else if (attached) {
      value = *attached;
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
      value = args[++i];
    }
    if (attached && attached->empty() && option->valueOptional) {
      return mistake("option '" + name + "' needs a value after '='");
    }
    if (!option->valueName.empty() && value.empty() && !option->valueOptional) {
      return mistake("option '" + name + "' needs a value");
    }

    if (const auto wrong = option->store(options, value)) return mistake(name + " " + *wrong);
    if (option->inSettingsFile) options.givenOnCommandLine.emplace(option->name);
    if (option->effect == OptionEffect::ShowHelp) return EarlyExit{0, false, usageText()};
    if (option->effect == OptionEffect::ShowVersion) return EarlyExit{0, false, versionText()};
  }
  return options;
}

}  // namespace quorvan
