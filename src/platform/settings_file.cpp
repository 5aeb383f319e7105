// Reading settings lines by the option table.
#include "platform/settings_file.hpp"

#include "base/control_characters.hpp"
#include "platform/option_table.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line without a comment: "#" at its start or after a blank.
std::string_view withoutComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// What is wrong with one line, or nothing; a good setting is stored unless the command line
// gave it.
std::optional<std::string> applyLine(Options& options, std::string_view line) {
  line = trimmed(withoutComment(line));
  if (line.empty()) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return "a setting is written \"key = value\", not \"" + std::string(line) + "\"";
  }
  const std::string_view key = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  const OptionRow* option = findLongOption(key);
  if (option == nullptr || !option->inSettingsFile) {
    return "unknown key '" + std::string(key) + "' (the keys are " + settingsKeysText() + ")";
  }
  if (value.empty()) return std::string(key) + " needs a value";
  // A device name with a NUL in it would open another device than the one the file shows, a
  // carriage return at its end could not be written back in a line of its own, and a tab inside
  // it opens a device whose name the file seems to show with a blank. Tabs around the value
  // are blanks.
  if (holdsControlCharacter(value)) {
    return std::string(key) + " takes no control characters, not '" + std::string(value) + "'";
  }
  Options checked;
  if (auto wrong = option->store(checked, value)) return std::string(key) + " " + *wrong;
  if (!options.givenOnCommandLine.contains(key)) option->store(options, value);
  return std::nullopt;
}

}  // namespace

std::variant<Options, std::string> applySettings(Options options, std::string_view text,
                                                 std::string_view fileName) {
  // Editors on other systems may start a UTF-8 file with a byte-order mark; it is no text.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto wrong = applyLine(options, line)) {
      return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " +
             withControlCharactersShown(*wrong);
    }
  }
  return options;
}

std::optional<std::string> settingsFilePath(const Options& options, const char* xdgConfigHome,
                                            const char* home) {
  if (options.configFile) return *options.configFile;
  // A relative $XDG_CONFIG_HOME is not to be used, as the XDG base directories say.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return std::string(xdgConfigHome) + "/quorvan/quorvan.conf";
  }
  if (home != nullptr && home[0] != '\0')
    return std::string(home) + "/.config/quorvan/quorvan.conf";
  return std::nullopt;
}

}  // namespace quorvan
