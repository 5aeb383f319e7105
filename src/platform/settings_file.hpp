// The settings file, quorvan.conf: lines "key = value", blank lines, and comments from "#" at the
// start of a line or after a blank. The keys are the options the option table marks for it, with
// the same values as on the command line, which wins over the file. Pure: text in, options or
// the first wrong line out; the loader beside it finds and reads the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/options.hpp"

namespace quorvan {

// The options with the file's settings applied, except those the command line gave; or what is
// wrong, as "FILE:LINE: what", with any control character of the file's text in it shown as
// \xNN. Every line is checked, also one the command line overrides; a value holds no control
// character (a tab is a blank around it, and refused inside it). A UTF-8 byte-order mark at the
// start of the text is skipped.
std::variant<Options, std::string> applySettings(Options options, std::string_view text,
                                                 std::string_view fileName);

// Where the settings are read from: the --config file; else quorvan/quorvan.conf under
// $XDG_CONFIG_HOME when that is an absolute path; else under ~/.config. None without a home.
std::optional<std::string> settingsFilePath(const Options& options, const char* xdgConfigHome,
                                            const char* home);

}  // namespace quorvan
