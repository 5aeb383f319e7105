// Reading settings lines by the option table.
#include "cli/settings_file.hpp"

#include "base/control_characters.hpp"
#include "base/named_text.hpp"
#include "cli/option_table.hpp"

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

// Where a comment starts in the line: "#" at its start or after a blank; none without one.
std::optional<std::size_t> commentStart(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return i;
  }
  return std::nullopt;
}

}  // namespace

SettingsReader::SettingsReader(Options options, std::string_view fileName)
    : options_(std::move(options)), fileName_(shownFileName(fileName)) {}

void SettingsReader::add(std::string_view piece) {
  while (!piece.empty() && !mistake_) {
    const std::size_t end = piece.find('\n');
    const std::string_view part = piece.substr(0, end);
    if (line_.size() < kLongestSettingsLine) {
      line_ += part.substr(0, kLongestSettingsLine - line_.size());
    }
    lineBytes_ += part.size();
    if (!part.empty()) lastByte_ = part.back();
    if (end == std::string_view::npos) return;
    endLine();
    piece.remove_prefix(end + 1);
  }
}

void SettingsReader::finish() {
  if (!mistake_ && lineBytes_ > 0) endLine();
}

void SettingsReader::endLine() {
  std::string_view line = line_;
  std::size_t bytes = lineBytes_;
  // Editors on other systems may start a UTF-8 file with a byte-order mark; it is no text.
  if (lineNumber_ == 1 && line.starts_with(kUtf8ByteOrderMark)) {
    line.remove_prefix(kUtf8ByteOrderMark.size());
    bytes -= kUtf8ByteOrderMark.size();
  }
  if (lastByte_ == '\r') {
    --bytes;
    if (line.size() == bytes + 1) line.remove_suffix(1);
  }
  std::optional<std::string> wrong;
  if (line.size() < bytes && !commentStart(line)) {
    wrong = "the line is " + std::to_string(bytes) + " bytes long, longer than any setting (" +
            std::to_string(kLongestSettingsLine) +
            " bytes before a comment at most): " + quotedText(line);
  } else {
    wrong = applyLine(line);
  }
  if (wrong) mistake_ = fileName_ + ":" + std::to_string(lineNumber_) + ": " + *wrong;
  ++lineNumber_;
  line_.clear();
  lineBytes_ = 0;
  lastByte_ = 0;
}

// What is wrong with one line, or nothing; a good setting is stored unless the command line
// gave it.
std::optional<std::string> SettingsReader::applyLine(std::string_view line) {
  if (const auto comment = commentStart(line)) line = line.substr(0, *comment);
  line = trimmed(line);
  if (line.empty()) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return "a setting is written \"key = value\", not " + quotedText(line, '"');
  }
  const std::string_view key = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  const OptionRow* option = findLongOption(key);
  if (option == nullptr || !option->inSettingsFile) {
    return "unknown key " + quotedText(key) + " (the keys are " + settingsKeysText() + ")";
  }
  if (value.empty()) return std::string(key) + " needs a value";
  // A device name with a NUL in it would open another device than the one the file shows, a
  // carriage return at its end could not be written back in a line of its own, and a tab inside
  // it opens a device whose name the file seems to show with a blank. Tabs around the value
  // are blanks.
  if (holdsControlCharacter(value)) {
    return std::string(key) + " takes no control characters, not " + quotedText(value);
  }
  Options checked;
  if (auto wrong = option->store(checked, value)) return std::string(key) + " " + *wrong;
  // Of two lines for one key the later would silently undo the earlier, which its reader
  // believes in force.
  const auto [earlier, first] = lineOfKey_.emplace(key, lineNumber_);
  if (!first) {
    return std::string(key) + " is set twice, on lines " + std::to_string(earlier->second) +
           " and " + std::to_string(lineNumber_) + ": keep one of them";
  }
  if (!options_.givenOnCommandLine.contains(key)) {
    option->store(options_, value);
    options_.givenInSettings.insert_or_assign(std::string(key),
                                              fileName_ + ":" + std::to_string(lineNumber_));
  }
  return std::nullopt;
}

std::variant<Options, std::string> applySettings(Options options, std::string_view text,
                                                 std::string_view fileName) {
  SettingsReader reader(std::move(options), fileName);
  reader.add(text);
  reader.finish();
  if (reader.mistake()) return *reader.mistake();
  return reader.options();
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
