// quorvan: reads the command line, starts the built-in radio when asked, and runs the program
// on the Linux platform. Every way out gives the terminal back as it was.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/failure.hpp"
#include "core/program.hpp"
#include "platform/linux_platform.hpp"
#include "platform/options.hpp"

namespace {

// Starts the simulated TS-450S that --simulator asks for and returns the pseudo-terminal device
// that leads to it. The simulator's hook-up is added here: it forks the simulated radio and
// returns the path of its pseudo-terminal slave. Without it there is no built-in radio.
std::optional<std::string> startBuiltInRadio() {
  return std::nullopt;
}

int runOnTerminal(const quorvan::Options& options) {
  try {
    quorvan::LinuxPlatform platform(options.serial);
    return quorvan::runProgram(platform);
  } catch (const quorvan::TerminationRequest& request) {
    return 128 + request.signal;
  } catch (const std::exception& error) {
    std::cerr << "quorvan: " << error.what() << '\n';
    return 1;
  } catch (...) {
    std::cerr << "quorvan: ended by an unexpected error\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const quorvan::CommandLine parsed = quorvan::parseCommandLine(args);
  if (const auto* exit = std::get_if<quorvan::EarlyExit>(&parsed)) {
    (exit->toStandardError ? std::cerr : std::cout) << exit->text;
    return exit->status;
  }
  quorvan::Options options = std::get<quorvan::Options>(parsed);
  if (options.simulator) {
    const std::optional<std::string> device = startBuiltInRadio();
    if (!device) {
      std::cerr << "quorvan: this build has no built-in simulated radio\n";
      return 1;
    }
    options.serial.com1 = *device;
    options.serial.com2 = *device;
  }
  return runOnTerminal(options);
}
