// The settings file, quorvan.conf: lines "key = value", blank lines, and comments from "#" at the
// start of a line or after a blank. The keys are the options the option table marks for it, with
// the same values as on the command line, which wins over the file; each key stands at most
// once. Pure: text in, options or the first wrong line out, read a piece at a time in bounded
// memory; the loader beside it finds and reads the file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/options.hpp"

namespace quorvan {

// The most of a line the reader keeps. A setting's value is at most a path (4096 bytes), so a
// line longer than this is a mistake, unless a comment starts within it: then the rest is the
// comment's, and not kept.
inline constexpr std::size_t kLongestSettingsLine = 8192;

// Reads the settings file's text piece by piece into the options. What is wrong is said as
// "FILE:LINE: what", quoting at most kMostCharactersNamed characters of the file's text, with
// every control character and every byte that is not UTF-8 shown as \xNN (named_text). Every
// line is checked, also one the command line overrides; a value holds no control character (a
// tab is a blank around it, and refused inside it). A UTF-8 byte-order mark at the start of the
// text is skipped.
class SettingsReader {
 public:
  SettingsReader(Options options, std::string_view fileName);

  // The next piece of the text. Once a line is wrong the rest is not read.
  void add(std::string_view piece);
  // The end of the text: its last line, if it had no line feed.
  void finish();

  const std::optional<std::string>& mistake() const { return mistake_; }
  // The options with the file's settings applied (complete after finish()).
  const Options& options() const { return options_; }

 private:
  void endLine();
  std::optional<std::string> applyLine(std::string_view line);

  Options options_;
  std::string fileName_;  // as messages show it
  std::optional<std::string> mistake_;
  std::string line_;  // the line being read: its first kLongestSettingsLine bytes
  std::size_t lineBytes_ = 0;
  char lastByte_ = 0;
  std::size_t lineNumber_ = 1;
  std::map<std::string, std::size_t, std::less<>> lineOfKey_;  // where each key stood
};

// The whole text at once: the options, or what is wrong, as SettingsReader says it.
std::variant<Options, std::string> applySettings(Options options, std::string_view text,
                                                 std::string_view fileName);

// Where the settings are read from: the --config file; else quorvan/quorvan.conf under
// $XDG_CONFIG_HOME when that is an absolute path; else under ~/.config. None without a home.
std::optional<std::string> settingsFilePath(const Options& options, const char* xdgConfigHome,
                                            const char* home);

}  // namespace quorvan
