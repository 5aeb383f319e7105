// Reading the settings file with the system's words for what went wrong.
#include "cli/settings_loader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/named_text.hpp"
#include "cli/settings_file.hpp"
#include "cli/shared_ports_check.hpp"

namespace quorvan {

namespace {

EarlyExit settingsMistake(const std::string& what) {
  return EarlyExit{2, true, "quorvan: " + what + "\n"};
}

// Feeds the file to the reader; the errno that stopped the reading, if any.
std::optional<int> readInto(const std::string& path, SettingsReader& reader) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[4096];
  std::optional<int> error;
  // A wrong line ends the reading early with no error returned; the caller finds it in the reader.
  while (!reader.mistake()) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Kept before close, which may set errno anew.
      error = errno;
      break;
    }
    // Only the end of the file completes an unterminated last line; after a read error that
    // partial line is not judged.
    if (got == 0) {
      reader.finish();
      break;
    }
    reader.add(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  ::close(fd);
  return error;
}

std::variant<Options, EarlyExit> withSettingsFile(Options fromCommandLine) {
  const auto path =
      settingsFilePath(fromCommandLine, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (!path) return fromCommandLine;
  // Asked before the options are moved into the reader, which may leave configFile emptied.
  const bool named = fromCommandLine.configFile.has_value();
  SettingsReader reader(std::move(fromCommandLine), *path);
  if (const auto error = readInto(*path, reader)) {
    // Only ENOENT is excused: a default file that exists but may not be opened (EACCES) is still a
    // mistake. Nothing was fed to the reader, so its options are the command line's.
    if (*error == ENOENT && !named) return reader.options();
    return settingsMistake(shownFileName(*path) +
                           ": cannot read the settings: " + std::strerror(*error));
  }
  if (reader.mistake()) return settingsMistake(*reader.mistake());
  return reader.options();
}

}  // namespace

std::variant<Options, EarlyExit> loadSettings(Options fromCommandLine) {
  auto loaded = withSettingsFile(std::move(fromCommandLine));
  if (const Options* options = std::get_if<Options>(&loaded)) {
    // Runs on the merged options, also when no file was found; an early exit passes through
    // unchanged.
    if (const auto clash = sharedPortsClash(*options)) return settingsMistake(*clash);
  }
  return loaded;
}

}  // namespace quorvan
