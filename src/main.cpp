// quorvan: reads the command line, starts the built-in radio when asked, and runs the program
// on the Linux platform. Every way out gives the terminal back as it was.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "flow/program.hpp"
#include "platform/linux_platform.hpp"
#include "platform/options.hpp"
#include "sim/sim_process.hpp"

namespace {

int runOnTerminal(const quorvan::Options& options,
                  std::unique_ptr<quorvan::TcpClientLinks> sharedPort) {
  try {
    quorvan::LinuxPlatform platform(options.serial, std::move(sharedPort));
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
  // The shared radio port listens before anything else starts, so that a port already taken
  // is told at once on the command line.
  std::unique_ptr<quorvan::TcpClientLinks> sharedPort;
  if (options.share) {
    try {
      sharedPort = std::make_unique<quorvan::TcpClientLinks>(*options.share);
    } catch (const std::exception& error) {
      std::cerr << "quorvan: cannot share the radio: " << error.what() << '\n';
      return 1;
    }
  }
  // The built-in radio runs in a process of its own for the whole run, on a pseudo-terminal
  // that both COM1 and COM2 lead to; it ends with the program.
  std::optional<quorvan::sim::SimulatorProcess> builtInRadio;
  if (options.simulator) {
    try {
      builtInRadio.emplace(quorvan::sim::startSimulatorProcess(quorvan::sim::SimServerOptions{}));
    } catch (const std::exception& error) {
      std::cerr << "quorvan: cannot start the simulated radio: " << error.what() << '\n';
      return 1;
    }
    options.serial.com1 = builtInRadio->devicePath();
    options.serial.com2 = builtInRadio->devicePath();
  }
  return runOnTerminal(options, std::move(sharedPort));
}
