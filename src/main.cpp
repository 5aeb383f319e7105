// quorvan: reads the command line, starts the built-in radio when asked, opens the byte trace,
// and runs the program on the Linux platform. Every way out gives the terminal back as it was.
// --export-adif and --export-adx write the logbook as ADIF instead, and --probe checks the link
// to the radio, all without a terminal.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "base/named_text.hpp"
#include "cli/options.hpp"
#include "cli/settings_loader.hpp"
#include "cli/standard_output.hpp"
#include "clock/utc_time.hpp"
#include "context/client_listing.hpp"
#include "files/posix_text_files.hpp"
#include "flow/program.hpp"
#include "link/link_probe.hpp"
#include "linux/linux_platform.hpp"
#include "logbook/adif_export.hpp"
#include "logbook/logbook_file.hpp"
#include "serial/linux_devices.hpp"
#include "serial/port_listing.hpp"
#include "serial/radio_port.hpp"
#include "serial/traced_serial_port.hpp"
#include "sim/sim_process.hpp"
#include "terminal/screen_text.hpp"
#include "terminal/terminal_type.hpp"
#include "trace/byte_trace.hpp"

#ifndef QUORVAN_VERSION
#define QUORVAN_VERSION "unknown"
#endif

namespace {

// The logbook is read in pieces of this size, so that a logbook of any size is exported in the
// same memory.
constexpr std::size_t kLogbookPieceBytes = 64 * 1024;

void tellOnStandardError(const std::string& text) {
  std::cerr << text << std::flush;
}

// --export-adif and --export-adx: the logbook as ADIF on standard output, written as it is read.
// Neither the terminal nor the radio is touched, so it runs from scripts and cron as well.
// Standard error names each damaged line with its reason and each line some of whose text only
// its ASCII form could carry; those notices, which a logbook of many notes beyond ASCII has on
// every few lines, are told a piece at a time.
int exportLogbook(const std::string& given, quorvan::AdifForm form) {
  const std::filesystem::path file = given.empty() ? quorvan::kLogbookFileName : given;
  const std::string name = quorvan::shownFileName(file.string());
  std::string notices;  // not yet told
  const auto tellNotices = [&notices] {
    tellOnStandardError(notices);
    notices.clear();
  };
  const auto cannotRead = [&tellNotices](const std::string& why) {
    tellNotices();
    tellOnStandardError("quorvan: cannot read the logbook: " + quorvan::shownFileName(why) + "\n");
    return 1;
  };
  std::unique_ptr<quorvan::TextFile> logbook;
  try {
    quorvan::PosixTextFiles files(file.parent_path().string());
    logbook = files.open(file.filename().string(), quorvan::FileAccess::Read);
  } catch (const quorvan::Failure& failure) {
    return cannotRead(failure.what());
  }
  quorvan::LocalTimeConverter clock;
  quorvan::AdifWriter writer(
      form,
      {QUORVAN_VERSION, quorvan::utcNow(),
       [&clock](const quorvan::LocalDateTime& local) { return clock.utcOf(local); }},
      [](std::string_view text) { quorvan::writeWhole(STDOUT_FILENO, text); },
      [&](const quorvan::AdifNotice& notice) {
        notices += "quorvan: ";
        notices += name;
        notices += ":";
        notices += std::to_string(notice.line);
        switch (notice.kind) {
          case quorvan::AdifNotice::Kind::Damaged:
            notices += ": not exported: ";
            notices += notice.what;
            break;
          case quorvan::AdifNotice::Kind::InAscii:
            notices += ": written in ASCII: ";
            notices += notice.what;
            break;
          case quorvan::AdifNotice::Kind::TagSigns:
            notices += ": written with < or > in ";
            notices += notice.what;
            notices += ", which some loggers misread";
            break;
        }
        notices += "\n";
        if (notices.size() >= kLogbookPieceBytes) tellNotices();
      });
  try {
    for (;;) {
      const std::string piece = logbook->readPiece(kLogbookPieceBytes);
      if (piece.empty()) break;
      writer.add(quorvan::utf8FromCp437Text(piece));
    }
    writer.finish();
  } catch (const quorvan::Failure& failure) {
    return cannotRead(failure.what());
  } catch (const std::system_error& error) {
    tellNotices();
    tellOnStandardError("quorvan: cannot write the ADIF text: " + error.code().message() + "\n");
    return 1;
  }
  tellNotices();
  const auto lines = [](int count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
  };
  if (writer.linesInAscii() > 0 && form == quorvan::AdifForm::Adi) {
    tellOnStandardError("quorvan: " + name + ": " + lines(writer.linesInAscii()) +
                        " written in ASCII, the only text ADI holds (--export-adx keeps it "
                        "whole)\n");
  }
  // ADIF allows them in a field's text, whose length its tag gives; PyQSO, KLog and xlog look
  // for tags inside the text instead, and take "<CALL:5>FAKE1" in the notes for the callsign.
  if (writer.linesWithTagSigns() > 0) {
    tellOnStandardError("quorvan: " + name + ": " + lines(writer.linesWithTagSigns()) +
                        " written with < or >, which ADIF allows but PyQSO, KLog and xlog "
                        "misread (--export-adx carries them safely)\n");
  }
  if (writer.damagedLines() == 0) return 0;
  tellOnStandardError("quorvan: " + name + ": " + lines(writer.damagedLines()) +
                      " damaged and not exported\n");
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

// beyondThisComputer: the shared ports' endpoints that others can reach, for the panel's notice.
int runOnTerminal(const quorvan::Options& options,
                  std::unique_ptr<quorvan::TcpClientLinks> sharedPorts, quorvan::ByteTrace* trace,
                  std::vector<std::string> beyondThisComputer) {
  try {
    quorvan::LinuxPlatform platform(options.serial, std::move(sharedPorts), trace);
    return quorvan::runProgram(
        platform, quorvan::SharingChoices{options.xmlrpcCatString, std::move(beyondThisComputer)},
        options.transmitLimit);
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
    return exportLogbook(*exportAdif, quorvan::AdifForm::Adi);
  }
  if (const auto& exportAdx = std::get<quorvan::Options>(parsed).exportAdx) {
    return exportLogbook(*exportAdx, quorvan::AdifForm::Adx);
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
  // A terminal that cannot show the panel is told before anything starts: the shared ports, the
  // simulated radio, the trace.
  if (!options.probe) {
    if (const auto problem = quorvan::terminalTypeProblem(nullptr, STDOUT_FILENO)) {
      std::cerr << "quorvan: " << *problem << '\n';
      return 1;
    }
  }
  // The trace begins before the radio is reached, so that it holds the first byte.
  std::unique_ptr<quorvan::ByteTrace> trace;
  if (options.trace) {
    try {
      trace = std::make_unique<quorvan::ByteTrace>(*options.trace, options.traceLimitKib,
                                                   QUORVAN_VERSION);
    } catch (const std::exception& error) {
      // The message names the file as given.
      std::cerr << "quorvan: " << quorvan::shownFileName(error.what()) << '\n';
      return 1;
    }
  }
  std::optional<quorvan::sim::SimulatorProcess> builtInRadio;
  if (options.probe) {
    if (!startBuiltInRadio(options, builtInRadio)) return 1;
    return withTraceReport(probeLink(options, trace.get()), trace.get());
  }
  // The shared radio ports listen before anything else starts, so that a port already taken
  // is told at once on the command line. Each port is one row: the protocol it speaks and the
  // option that gives its endpoint. Its clients have the names in the trace that the panel's
  // list of clients gives them.
  struct SharedPortRow {
    quorvan::SharedPort port;
    const std::optional<quorvan::ShareEndpoint>* endpoint;
  };
  const SharedPortRow sharedPorts[] = {
      {quorvan::kRigctlPort, &options.share},
      {quorvan::kFlrigPort, &options.shareXmlrpc},
  };
  std::unique_ptr<quorvan::TcpClientLinks> clients;
  std::vector<std::string> beyondThisComputer;
  for (const auto& [port, endpoint] : sharedPorts) {
    if (!*endpoint) continue;
    if (!clients) clients = std::make_unique<quorvan::TcpClientLinks>();
    try {
      const std::string traceName(quorvan::sharedPortName(port));
      clients->listen(port, **endpoint, quorvan::TraceTap(trace.get(), traceName));
    } catch (const std::exception& error) {
      std::cerr << "quorvan: cannot share the radio: " << error.what() << '\n';
      return 1;
    }
    std::cerr << quorvan::exposureWarning(**endpoint) << std::flush;
    if (!quorvan::isLoopback(**endpoint)) {
      beyondThisComputer.push_back(quorvan::endpointText(**endpoint));
    }
  }
  if (!startBuiltInRadio(options, builtInRadio)) return 1;
  return withTraceReport(
      runOnTerminal(options, std::move(clients), trace.get(), std::move(beyondThisComputer)),
      trace.get());
}
