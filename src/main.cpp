// quorvan: reads the command line, starts the built-in radio when asked, opens the byte trace,
// and runs the program on the Linux platform. Every way out gives the terminal back as it was.
// --export-adif writes the logbook as ADIF instead, and --probe checks the link to the radio,
// both without a terminal.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "flow/program.hpp"
#include "link/link_probe.hpp"
#include "logbook/adif_export.hpp"
#include "logbook/logbook_file.hpp"
#include "platform/byte_trace.hpp"
#include "platform/linux_devices.hpp"
#include "platform/linux_platform.hpp"
#include "platform/options.hpp"
#include "platform/port_listing.hpp"
#include "platform/radio_port.hpp"
#include "platform/screen_text.hpp"
#include "platform/settings_loader.hpp"
#include "platform/text_files.hpp"
#include "platform/traced_serial_port.hpp"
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

// --simulator: the built-in radio runs in a process of its own for the whole run, on a
// pseudo-terminal that both COM1 and COM2 lead to; it ends with the program. False when it
// cannot start (the reason is told).
bool startBuiltInRadio(quorvan::Options& options,
                       std::optional<quorvan::sim::SimulatorProcess>& radio) {
  if (!options.simulator) return true;
  try {
    radio.emplace(quorvan::sim::startSimulatorProcess(quorvan::sim::SimServerOptions{}));
  } catch (const std::exception& error) {
    std::cerr << "quorvan: cannot start the simulated radio: " << error.what() << '\n';
    return false;
  }
  options.serial.com1 = radio->devicePath();
  options.serial.com2 = radio->devicePath();
  return true;
}

// --probe: the link check on COM1 or the device named, on standard output.
int probeLink(const quorvan::Options& options, quorvan::ByteTrace* trace) {
  quorvan::SerialSettings serial = options.serial;
  if (!options.probe->empty()) serial.com1 = *options.probe;
  quorvan::RadioPort port(serial);
  quorvan::TracedSerialPort traced(port, quorvan::TraceTap(trace, "radio"), serial);
  const quorvan::ProbeLink link{
      traced,
      [&traced](std::chrono::milliseconds upTo) { quorvan::waitForPortInput(traced, upTo); },
      [] { return std::chrono::steady_clock::now(); }};
  const quorvan::ProbeTarget target{
      options.simulator ? "the built-in simulated radio (" + serial.com1 + ")" : serial.com1,
      port.lineText(1)};
  const auto verdict = quorvan::runLinkProbe(link, target, std::cout);
  return verdict == quorvan::ProbeVerdict::Answered ? 0 : 1;
}

// A trace that had to stop is told once the terminal is given back.
int withTraceReport(int status, const quorvan::ByteTrace* trace) {
  if (trace != nullptr && !trace->stopReason().empty()) {
    std::cerr << "quorvan: the trace " << trace->path() << " stopped early (" << trace->stopReason()
              << ")\n";
  }
  return status;
}

int runOnTerminal(const quorvan::Options& options,
                  std::unique_ptr<quorvan::TcpClientLinks> sharedPort, quorvan::ByteTrace* trace) {
  try {
    quorvan::LinuxPlatform platform(options.serial, std::move(sharedPort), trace);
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
  if (options.probe && !options.probe->empty() && options.simulator) {
    std::cerr << "quorvan: --probe takes a DEVICE or --simulator, not both\n";
    return 2;
  }
  // The trace begins before the radio is reached, so that it holds the first byte.
  std::unique_ptr<quorvan::ByteTrace> trace;
  if (options.trace) {
    try {
      trace = std::make_unique<quorvan::ByteTrace>(*options.trace, options.traceLimitKib,
                                                   QUORVAN_VERSION);
    } catch (const std::exception& error) {
      std::cerr << "quorvan: " << error.what() << '\n';
      return 1;
    }
  }
  std::optional<quorvan::sim::SimulatorProcess> builtInRadio;
  if (options.probe) {
    if (!startBuiltInRadio(options, builtInRadio)) return 1;
    return withTraceReport(probeLink(options, trace.get()), trace.get());
  }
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
    std::cerr << quorvan::exposureWarning(*options.share) << std::flush;
    sharedPort->traceTo(quorvan::TraceTap(trace.get(), "rigctl"));
  }
  if (!startBuiltInRadio(options, builtInRadio)) return 1;
  return withTraceReport(runOnTerminal(options, std::move(sharedPort), trace.get()), trace.get());
}
