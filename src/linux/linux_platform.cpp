// Wiring of the Linux platform.
#include "linux/linux_platform.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal/shell_runner.hpp"

namespace quorvan {

namespace {

// Takes the locale from the environment; true when its character set is UTF-8.
bool adoptUserLocale() {
  std::setlocale(LC_ALL, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

LinuxPlatform::LinuxPlatform(SerialSettings serial, std::unique_ptr<TcpClientLinks> clients,
                             ByteTrace* trace)
    : unicode_(adoptUserLocale()),
      signals_(),
      console_(stdin, stdout, unicode_),
      keyboard_(STDIN_FILENO, unicode_ ? KeyDecoder::Encoding::Utf8 : KeyDecoder::Encoding::Latin1,
                console_.hasMetaKey()),
      port_(serial),
      serial_(port_, TraceTap(trace, "radio"), serial),
      clients_(std::move(clients)),
      waiter_(
          keyboard_, serial_, signals_, [this] { adoptNewSize(); }, clients_.get(),
          [this] { return panelHidden(); }) {}

void LinuxPlatform::adoptNewSize() {
  // Keys typed to the hidden panel go with it, and keys not yet carried out when it hides.
  const bool wasHidden = panelHidden();
  if (wasHidden) waiter_.throwAwayKeys();
  console_.adoptNewSize();
  if (!wasHidden && panelHidden()) waiter_.throwAwayKeys();
}

void LinuxPlatform::present(const Screen& screen) {
  waiter_.handleSignals();
  console_.draw(screen);
}

void LinuxPlatform::beep() {
  console_.beep();
}

std::optional<KeyCode> LinuxPlatform::readKey() {
  if (panelHidden()) {
    waiter_.throwAwayKeys();
    return std::nullopt;
  }
  const auto time = clocks_.now();
  keyboard_.readAvailable(time);
  keyboard_.releaseDue(time);
  return keyboard_.takeKey();
}

void LinuxPlatform::run() {
  const std::string shell = chooseShell(std::getenv("SHELL"));
  // The shell starts under the program's last picture (its banner), in that picture's colours.
  if (console_.lastScreen()) {
    console_.handOver(*console_.lastScreen());
  } else {
    console_.suspend();
  }
  struct Resume {
    TerminalConsole& console;
    ~Resume() { console.resume(); }
  } resumeOnReturn{console_};
  runInteractiveShell(shell);
}

}  // namespace quorvan
