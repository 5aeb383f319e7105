// ts450-sim: the simulated Kenwood TS-450S as a program of its own. Prints the device path on
// its first line and serves the radio there until a termination signal.
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "sim/signal_pipe.hpp"
#include "sim/sim_command_line.hpp"
#include "sim/sim_server.hpp"

int main(int argc, char** argv) {
  using quorvan::sim::SimCommandLine;
  const std::string_view program = "ts450-sim";
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const SimCommandLine line = quorvan::sim::parseSimCommandLine(arguments);
  switch (line.action) {
    case SimCommandLine::Action::Help:
      std::cout << quorvan::sim::simUsage(program);
      return 0;
    case SimCommandLine::Action::Version:
      std::cout << quorvan::sim::simVersionText(program);
      return 0;
    case SimCommandLine::Action::Mistake:
      // One line that names the mistake and one that points to --help.
      std::cerr << program << ": " << line.mistake << "\nTry '" << program << " --help'.\n";
      return 2;
    case SimCommandLine::Action::Serve:
      break;
  }
  try {
    ::signal(SIGPIPE, SIG_IGN);
    quorvan::sim::SignalPipe signals({SIGTERM, SIGINT, SIGHUP});
    quorvan::sim::SimServer server(line.options);
    if (line.frontPanel) server.setFrontPanel(STDIN_FILENO, STDOUT_FILENO);
    std::cout << server.devicePath() << std::endl;
    server.run(signals.readFd());
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}
