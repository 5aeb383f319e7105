// The settings file of any content, read over a command line that gives some of its keys (the
// first byte of the input says which). Whatever the file holds:
//   - either it is refused with one clear line, "quorvan.conf:N: what", where N is a line of the
//     file and the lines before it read without a mistake; line N alone (after an empty line,
//     unless it is the first, which may start with a byte-order mark) is refused for the same
//     reason, or else line N sets a key an earlier line M set, and the message names both; the
//     message is short, valid UTF-8, and holds no control character that a terminal would act on;
//   - or the settings it gives, written back as a settings file ("key=value" lines), read back
//     as the same options; no key stands on two lines; the keys the command line gave keep the
//     command line's values, the options the file cannot hold stay as they were, and every other
//     key holds the value of its line in the file (the value after "=", without blanks around it,
//     up to a "#" at the start or after a blank).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/option_table.hpp"
#include "cli/options.hpp"
#include "cli/settings_file.hpp"
#include "harness/fuzz_check.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

constexpr std::string_view kFileName = "quorvan.conf";

// What the command line gives for each settings key, when the input's first byte asks for it.
struct CommandLineValue {
  std::string_view key;
  std::string_view value;
};
constexpr CommandLineValue kCommandLineValues[] = {
    {"com1", "/dev/ttyUSB7"},    {"com2", "tcp:shack.local:3001"},    {"handshake", "none"},
    {"share", "127.0.0.1:4532"}, {"trace", "/tmp/quorvan-trace.txt"}, {"trace-limit", "64"},
    {"share-xmlrpc", "12345"},   {"xmlrpc-cat-string", "allow"},
};

std::vector<std::string_view> settingsKeys() {
  std::vector<std::string_view> keys;
  for (const OptionRow& option : optionTable()) {
    if (option.inSettingsFile) keys.push_back(option.name);
  }
  return keys;
}

// The text a setting is written with; none when the options hold no value for the key.
std::optional<std::string> valueText(const Options& options, std::string_view key) {
  if (key == "com1") return options.serial.com1;
  if (key == "com2") return options.serial.com2;
  if (key == "handshake") return options.serial.handshake == Handshake::None ? "none" : "rtscts";
  if (key == "share") {
    if (!options.share) return std::nullopt;
    return endpointText(*options.share);
  }
  if (key == "share-xmlrpc") {
    if (!options.shareXmlrpc) return std::nullopt;
    return endpointText(*options.shareXmlrpc);
  }
  if (key == "xmlrpc-cat-string") return options.xmlrpcCatString ? "allow" : "refuse";
  if (key == "trace") return options.trace;
  if (key == "trace-limit") return std::to_string(options.traceLimitKib);
  if (key == "tx-limit") return std::to_string(options.transmitLimit.count());
  broken("the target knows how to write every settings key", std::string(key));
}

std::string settingsText(const Options& options) {
  std::string text;
  for (const std::string_view key : settingsKeys()) {
    if (const auto value = valueText(options, key)) text += std::string(key) + "=" + *value + "\n";
  }
  return text;
}

Options commandLineOf(std::uint8_t given) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < std::size(kCommandLineValues); ++i) {
    if ((given >> i & 1) == 0) continue;
    args.push_back("--" + std::string(kCommandLineValues[i].key));
    args.emplace_back(kCommandLineValues[i].value);
  }
  const std::vector<std::string_view> views(args.begin(), args.end());
  const CommandLine parsed = parseCommandLine(views);
  check(std::holds_alternative<Options>(parsed), "the target's command lines are well formed");
  return std::get<Options>(parsed);
}

// The lines of the file: cut at every line feed, without it; text after the last line feed is
// one more line. Unless raw, without a carriage return before a line feed and without a UTF-8
// byte-order mark at the start of the file.
std::vector<std::string_view> linesOf(std::string_view text, bool raw = false) {
  if (!raw && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r') && !raw) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The key a line sets and the value it gives it; none for a line without "=" before a comment.
std::optional<std::pair<std::string_view, std::string_view>> settingOf(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) {
      line = line.substr(0, i);
      break;
    }
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

// The value each key is given by its last line in the file, and how many lines give it one.
std::optional<std::string_view> lastValueOf(const std::vector<std::string_view>& lines,
                                            std::string_view key, int& linesOfKey) {
  std::optional<std::string_view> value;
  linesOfKey = 0;
  for (const std::string_view line : lines) {
    const auto setting = settingOf(line);
    if (setting && setting->first == key) {
      value = setting->second;
      ++linesOfKey;
    }
  }
  return value;
}

// Whether the text is valid UTF-8 (overlong forms, surrogates and code points past U+10FFFF
// are not).
bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// The most a refusal takes: the file's name and the line's number, the words, the list of keys,
// and what it quotes of the file (80 characters, each shown in at most 12 bytes).
constexpr std::size_t kLongestRefusal = 256 + 80 * 12;

bool holdsControlCharacters(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
}

void checkRefusal(const std::string& message, std::string_view text, const Options& commandLine) {
  check(!holdsControlCharacters(message),
        "a refusal holds no control character a terminal would act on",
        [&] { return printable(message); });
  check(isUtf8(message), "a refusal is valid UTF-8", [&] { return printable(message); });
  check(message.size() <= kLongestRefusal, "a refusal is short, however long the line",
        [&] { return std::to_string(message.size()) + " bytes"; });
  const std::string head = std::string(kFileName) + ":";
  check(message.starts_with(head), "a refusal names the file", [&] { return printable(message); });
  std::size_t at = head.size();
  std::size_t number = 0;
  while (at < message.size() && message[at] >= '0' && message[at] <= '9' && number < 1'000'000) {
    number = number * 10 + static_cast<std::size_t>(message[at++] - '0');
  }
  const std::vector<std::string_view> lines = linesOf(text, true);
  check(number >= 1 && number <= lines.size() && message.compare(at, 2, ": ") == 0 &&
            message.size() > at + 2,
        "a refusal names a line of the file, then what is wrong with it",
        [&] { return printable(message); });
  const std::string what = message.substr(at + 2);

  std::string before;
  for (std::size_t i = 0; i + 1 < number; ++i) before += std::string(lines[i]) + "\n";
  const auto beforeRead = applySettings(commandLine, before, kFileName);
  check(std::holds_alternative<Options>(beforeRead), "the lines before the one named are read",
        [&] { return printable(std::get<std::string>(beforeRead)); });

  // A key set again: an earlier line M set it, and line N alone is no mistake.
  const std::string again = " is set twice, on lines ";
  std::string key;
  for (const std::string_view name : settingsKeys()) {
    if (what.starts_with(std::string(name) + again)) key = name;
  }
  if (!key.empty()) {
    const std::size_t at = key.size();
    const std::string tail = " and " + std::to_string(number) + ": keep one of them";
    std::size_t earlier = 0;
    std::size_t digit = at + again.size();
    while (digit < what.size() && what[digit] >= '0' && what[digit] <= '9' && earlier < 1'000'000) {
      earlier = earlier * 10 + static_cast<std::size_t>(what[digit++] - '0');
    }
    check(earlier >= 1 && earlier < number && what.substr(digit) == tail,
          "a key set twice is named with the earlier line and this one",
          [&] { return printable(message); });
    const auto first = settingOf(
        earlier == 1 && text.starts_with("\xEF\xBB\xBF") ? lines[0].substr(3) : lines[earlier - 1]);
    const auto second = settingOf(lines[number - 1]);
    check(first && second && first->first == key && second->first == key,
          "both lines named set the key", [&] { return printable(message); });
    const auto alone =
        applySettings(commandLine, "\n" + std::string(lines[number - 1]) + "\n", kFileName);
    check(std::holds_alternative<Options>(alone), "the line that sets the key again is good alone",
          [&] { return printable(std::string(lines[number - 1])); });
    return;
  }

  // A later line is tried after an empty one, so that it does not stand where a byte-order mark
  // would be skipped.
  const std::string emptyLineFirst = number == 1 ? "" : "\n";
  const auto alone =
      applySettings(commandLine, emptyLineFirst + std::string(lines[number - 1]) + "\n", kFileName);
  const std::string expected = std::string(kFileName) + (number == 1 ? ":1: " : ":2: ") + what;
  check(std::holds_alternative<std::string>(alone) && std::get<std::string>(alone) == expected,
        "the line named is refused on its own, for the same reason", [&] {
          return printable(std::string(lines[number - 1])) + " alone gives " +
                 (std::holds_alternative<std::string>(alone)
                      ? printable(std::get<std::string>(alone))
                      : std::string("no refusal"));
        });
}

void checkSettings(const Options& read, std::string_view text, const Options& commandLine) {
  Options others = read;
  others.serial = commandLine.serial;
  others.share = commandLine.share;
  others.shareXmlrpc = commandLine.shareXmlrpc;
  others.xmlrpcCatString = commandLine.xmlrpcCatString;
  others.trace = commandLine.trace;
  others.traceLimitKib = commandLine.traceLimitKib;
  others.transmitLimit = commandLine.transmitLimit;
  others.givenInSettings = commandLine.givenInSettings;
  check(others == commandLine, "the file changes nothing but the settings keys");

  const std::vector<std::string_view> lines = linesOf(text);
  for (const std::string_view key : settingsKeys()) {
    const auto now = valueText(read, key);
    if (commandLine.givenOnCommandLine.contains(key)) {
      check(now == valueText(commandLine, key), "a key the command line gave keeps its value",
            [&] { return std::string(key); });
      continue;
    }
    int linesOfKey = 0;
    const auto last = lastValueOf(lines, key, linesOfKey);
    check(linesOfKey <= 1, "a file read without a mistake sets each key at most once",
          [&] { return std::string(key); });
    if (!last) {
      check(now == valueText(commandLine, key), "a key the file does not name keeps its value",
            [&] { return std::string(key); });
      continue;
    }
    Options alone;
    const OptionRow* option = findLongOption(key);
    check(option != nullptr && !option->store(alone, *last),
          "the value of a key's line is one the key takes",
          [&] { return std::string(key) + " = " + printable(*last); });
    check(now == valueText(alone, key), "a key holds the value of its line", [&] {
      return std::string(key) + " holds " + printable(now.value_or("nothing")) + ", not " +
             printable(*last);
    });
  }

  const std::string written = settingsText(read);
  const auto again = applySettings(commandLine, written, kFileName);
  check(std::holds_alternative<Options>(again), "settings written back are read without a mistake",
        [&] { return printable(written) + " gives " + printable(std::get<std::string>(again)); });
  // Where each value stood differs between the two files.
  Options readAgain = std::get<Options>(again);
  readAgain.givenInSettings = read.givenInSettings;
  check(readAgain == read, "settings written back read back as the same options",
        [&] { return printable(written); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Options commandLine = commandLineOf(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto read = applySettings(commandLine, text, kFileName);
  if (const auto* message = std::get_if<std::string>(&read)) {
    checkRefusal(*message, text, commandLine);
  } else {
    checkSettings(std::get<Options>(read), text, commandLine);
  }
  return 0;
}
