// The link probe on the real serial port over a pseudo-terminal, where the test sets the modem
// lines (a pseudo-terminal has none: the port's reading of them is the seam). Clear-to-send held
// low stops the first write after the port's second of waiting, and the probe says what to try;
// with --handshake none the same line does not matter and a radio that answers is found.
#include "link/link_probe.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "serial/posix_serial_port.hpp"
#include "support/case_names.hpp"
#include "support/probe_report.hpp"
#include "support/pty_pair.hpp"

namespace quorvan {
namespace {

using namespace std::chrono_literals;
using testing_support::probeReportWithoutTimes;
using testing_support::PtyPair;

class LinesOfTheTest : public PosixSerialPort {
 public:
  LinesOfTheTest(SerialSettings settings, ModemLines lines)
      : PosixSerialPort(std::move(settings)), lines_(lines) {}
  std::optional<ModemLines> modemLines() const override {
    if (!isOpen()) return std::nullopt;
    return lines_;
  }

 private:
  ModemLines lines_;
};

struct HandshakeCase {
  const char* name;
  Handshake handshake;
  std::vector<std::string> report;  // after the first line, times taken out
  std::string radioReceived;
};

void PrintTo(const HandshakeCase& c, std::ostream* out) {
  *out << c.name;
}

class ProbeOfModemLines : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(ProbeOfModemLines, NamesTheCauseOrFindsTheRadio) {
  const HandshakeCase& c = GetParam();
  PtyPair pty;
  // Held open by the radio's side, so that its end stays up while the probe opens and closes.
  const int keeper = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(keeper, 0);
  termios raw{};
  ::tcgetattr(keeper, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keeper, TCSANOW, &raw);

  LinesOfTheTest port(SerialSettings{pty.slavePath(), "/dev/null", c.handshake},
                      ModemLines{false, true, false});
  std::string received;
  std::thread radio([&] {
    received = pty.readUntil([](const std::string& got) { return got.ends_with("ID;"); }, 3s);
    if (received.empty()) return;
    pty.writeToSlave("ID010;");
    received += pty.readUntil([](const std::string& got) { return got.ends_with("IF;"); }, 5s);
    pty.writeToSlave("IF00014195000     +000000000020000080;");
  });
  std::ostringstream out;
  const ProbeLink link{port,
                       [&port](std::chrono::milliseconds upTo) { waitForPortInput(port, upTo); },
                       [] { return std::chrono::steady_clock::now(); }};
  runLinkProbe(link, ProbeTarget{pty.slavePath(), "the line of the test"}, out);
  radio.join();
  ::close(keeper);

  std::vector<std::string> report = probeReportWithoutTimes(out.str());
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.front(), "QUORVAN link probe of " + pty.slavePath() + " (the line of the test)");
  report.erase(report.begin());
  for (std::string& line : report) {
    const auto at = line.find(pty.slavePath());
    if (at != std::string::npos) line.replace(at, pty.slavePath().size(), "DEVICE");
  }
  EXPECT_EQ(report, c.report);
  EXPECT_EQ(received, c.radioReceived);
}

INSTANTIATE_TEST_SUITE_P(
    Cables, ProbeOfModemLines,
    ::testing::Values(
        HandshakeCase{
            "ClearToSendLowWithTheHandshake",
            Handshake::RtsCts,
            {"opened DEVICE", "modem lines: CTS off, DSR on, DCD off",
             "the write of ID; gave up: DEVICE: the radio held clear-to-send off for "
             "1000 ms",
             "modem lines: CTS off, DSR on, DCD off", "Verdict: clear-to-send stayed low.",
             "Likely cause: the radio is switched off, or the cable has no handshake "
             "lines: with a three-wire cable, try --handshake none."},
            ""},
        HandshakeCase{"AThreeWireCableWithoutTheHandshake",
                      Handshake::None,
                      {"opened DEVICE", "modem lines: CTS off, DSR on, DCD off", "sent ID;",
                       "received \"ID010;\" after N ms: the model code 010, a TS-450S", "sent IF;",
                       "received \"IF00014195000     +000000000020000080;\" after N ms: 14195000 "
                       "Hz, USB, VFO A, receiving",
                       "Verdict: the radio answered.",
                       "Next: QUORVAN can use this port with these settings."},
                      "ID;IF;"}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan
