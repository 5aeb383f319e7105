// Reading the ts450-sim options.
#include "sim/sim_command_line.hpp"

#include <limits>
#include <optional>

#include "sim/cat_fields.hpp"

namespace quorvan::sim {

namespace {

constexpr std::uint64_t kLongestDelayMs = 60'000;

SimCommandLine mistake(std::string what) {
  SimCommandLine line;
  line.action = SimCommandLine::Action::Mistake;
  line.mistake = std::move(what);
  return line;
}

}  // namespace

SimCommandLine parseSimCommandLine(std::span<const std::string_view> arguments) {
  SimCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view word = arguments[i];
    std::optional<std::string_view> attached;
    if (const std::size_t equals = word.find('='); word.starts_with("--") && equals != word.npos) {
      attached = word.substr(equals + 1);
      word = word.substr(0, equals);
    }
    const auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (word == "--help" || word == "-h") {
      line.action = SimCommandLine::Action::Help;
      return line;
    }
    if (word == "--version") {
      line.action = SimCommandLine::Action::Version;
      return line;
    }
    if (word == "--pace" && !attached) {
      line.options.paced = true;
    } else if (word == "--panel" && !attached) {
      line.frontPanel = true;
    } else if (word == "--link") {
      const auto path = value();
      if (!path || path->empty()) return mistake("--link needs a path");
      line.options.link = std::filesystem::path(*path);
    } else if (word == "--delay") {
      const auto text = value();
      const auto ms = text ? parseDigits(*text) : std::nullopt;
      if (!ms || *ms > kLongestDelayMs) return mistake("--delay needs milliseconds, 0 to 60000");
      line.options.answerDelay = std::chrono::milliseconds(*ms);
    } else if (word == "--seed") {
      const auto text = value();
      const auto seed = text ? parseDigits(*text) : std::nullopt;
      if (!seed || *seed > std::numeric_limits<std::uint32_t>::max()) {
        return mistake("--seed needs a number, 0 to 4294967295");
      }
      line.options.seed = static_cast<std::uint32_t>(*seed);
    } else {
      return mistake("unknown option " + std::string(arguments[i]));
    }
  }
  return line;
}

std::string simUsage(std::string_view program) {
  std::string text = "usage: ";
  text += program;
  text +=
      " [--link PATH] [--delay MS] [--pace] [--seed N] [--panel] [--help] [--version]\n"
      "Simulated Kenwood TS-450S on a pseudo-terminal. Prints the device path on the first\n"
      "line, then answers CAT commands on it until SIGTERM, SIGINT or SIGHUP.\n"
      "  --link PATH  also make a symbolic link at PATH to the device (removed at the end)\n"
      "  --delay MS   time from a command's ';' to its answer (default 300)\n"
      "  --pace       send answers no faster than 4800 baud 8N2\n"
      "  --panel      work the front panel with lines on standard input:\n"
      "               a MHZ, b MHZ, mode NAME, vfo a|b|mem, ch NN, tx, rx\n"
      "  --seed N     seed of the band noise and stations (default 1)\n"
      "  --help       show this text\n"
      "  --version    show the version\n";
  return text;
}

}  // namespace quorvan::sim
