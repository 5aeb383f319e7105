// Reading the settings file with the system's words for what went wrong.
#include "platform/settings_loader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/settings_file.hpp"

namespace quorvan {

namespace {

EarlyExit settingsMistake(const std::string& what) {
  return EarlyExit{2, true, "quorvan: " + what + "\n"};
}

// The whole file, or the errno that stopped the reading.
std::variant<std::string, int> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A directory opens without an error and fails only at the first read(), so its reason comes out
  // of the loop below.
  if (fd < 0) return errno;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Kept before close(), which may set errno itself.
      const int error = errno;
      ::close(fd);
      return error;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::variant<Options, EarlyExit> loadSettings(Options fromCommandLine) {
  const auto path =
      settingsFilePath(fromCommandLine, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (!path) return fromCommandLine;
  const auto read = readWholeFile(*path);
  if (const int* error = std::get_if<int>(&read)) {
    // Only a default path may be missing. A file that is there but cannot be opened (EACCES), or a
    // missing file named by --config, ends the start with the system's reason.
    if (*error == ENOENT && !fromCommandLine.configFile) return fromCommandLine;
    return settingsMistake(*path + ": cannot read the settings: " + std::strerror(*error));
  }
  // The options are moved away here, so fromCommandLine must not be read below this line. The path
  // goes along to head the message, as in "PATH:3: ...".
  auto applied = applySettings(std::move(fromCommandLine), std::get<std::string>(read), *path);
  if (const auto* wrong = std::get_if<std::string>(&applied)) return settingsMistake(*wrong);
  return std::get<Options>(std::move(applied));
}

}  // namespace quorvan
