// quorvan: reads the command line, starts the built-in radio when asked, and runs the program
// on the Linux platform. Every way out gives the terminal back as it was.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "flow/program.hpp"
#include "platform/linux_devices.hpp"
#include "platform/linux_platform.hpp"
#include "platform/options.hpp"
#include "platform/port_listing.hpp"
#include "platform/settings_loader.hpp"
#include "sim/sim_process.hpp"

namespace {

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
  if (std::get<quorvan::Options>(parsed).listPorts) {
    std::cout << quorvan::portListingText(
        quorvan::findSerialPorts("/dev", quorvan::LinuxDeviceFacts("/sys")));
    return 0;
  }
  // The settings file is read before the terminal is touched: a mistake in it ends here.
  auto loaded = quorvan::loadSettings(std::get<quorvan::Options>(parsed));
  if (const auto* exit = std::get_if<quorvan::EarlyExit>(&loaded)) {
    std::cerr << exit->text;
    return exit->status;
  }
  quorvan::Options options = std::get<quorvan::Options>(std::move(loaded));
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
  return runOnTerminal(options);
}
