// quorvan: reads the command line, starts the built-in radio when asked, and runs the program
// on the Linux platform. Every way out gives the terminal back as it was. --export-adif writes
// the logbook as ADIF instead, without a terminal or a radio.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "flow/program.hpp"
#include "logbook/adif_export.hpp"
#include "logbook/logbook_file.hpp"
#include "platform/linux_devices.hpp"
#include "platform/linux_platform.hpp"
#include "platform/options.hpp"
#include "platform/port_listing.hpp"
#include "platform/screen_text.hpp"
#include "platform/settings_loader.hpp"
#include "platform/text_files.hpp"
#include "platform/utc_time.hpp"
#include "sim/sim_process.hpp"

#ifndef QUORVAN_VERSION
#define QUORVAN_VERSION "unknown"
#endif

namespace {

// --export-adif: the logbook as ADIF on standard output. Neither the terminal nor the radio is
// touched, so it runs from scripts and cron as well.
int exportLogbook(const std::string& path) {
  const std::filesystem::path file = path.empty() ? quorvan::kLogbookFileName : path;
  std::string text;
  try {
    quorvan::PosixTextFiles files(file.has_parent_path() ? file.parent_path().string() : ".");
    auto logbook = files.open(file.filename().string(), quorvan::FileAccess::Read);
    text = logbook->readAll();
    logbook->close();
  } catch (const quorvan::Failure& failure) {
    std::cerr << "quorvan: cannot read the logbook: " << failure.what() << '\n';
    return 1;
  }
  const quorvan::AdifExport adif =
      quorvan::exportAdif(quorvan::utf8FromCp437Text(text),
                          {QUORVAN_VERSION, quorvan::utcNow(), quorvan::utcFromLocal});
  std::cout << adif.text << std::flush;
  if (!std::cout) {
    std::cerr << "quorvan: cannot write the ADIF text\n";
    return 1;
  }
  if (adif.skippedLines.empty()) return 0;
  std::cerr << "quorvan: " << file.string() << ": damaged line"
            << (adif.skippedLines.size() == 1 ? "" : "s") << " not exported:";
  for (const int line : adif.skippedLines) std::cerr << ' ' << line;
  std::cerr << '\n';
  return 1;
}

int runOnTerminal(const quorvan::Options& options,
                  std::unique_ptr<quorvan::TcpClientLinks> sharedPorts) {
  try {
    quorvan::LinuxPlatform platform(options.serial, std::move(sharedPorts));
    return quorvan::runProgram(platform);
  } catch (const quorvan::TerminationRequest& request) {
    if (!request.note.empty()) std::cerr << "quorvan: " << request.note << '\n';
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
  if (const auto& exportAdif = std::get<quorvan::Options>(parsed).exportAdif) {
    return exportLogbook(*exportAdif);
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
  // The shared radio ports listen before anything else starts, so that a port already taken
  // is told at once on the command line. Each port is one row: the protocol it speaks, and the
  // option that gives its endpoint.
  const std::pair<quorvan::SharedPort, const std::optional<quorvan::ShareEndpoint>*> sharedPorts[] =
      {
          {quorvan::kRigctlPort, &options.share},
      };
  std::unique_ptr<quorvan::TcpClientLinks> clients;
  for (const auto& [port, endpoint] : sharedPorts) {
    if (!*endpoint) continue;
    if (!clients) clients = std::make_unique<quorvan::TcpClientLinks>();
    try {
      clients->listen(port, **endpoint);
    } catch (const std::exception& error) {
      std::cerr << "quorvan: cannot share the radio: " << error.what() << '\n';
      return 1;
    }
    std::cerr << quorvan::exposureWarning(**endpoint) << std::flush;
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
  return runOnTerminal(options, std::move(clients));
}
