// The serial port to the radio, in memory. The test is the radio: it sends text, reads what the
// program wrote (one text per write), and makes the port fail as real ones do: a port that
// cannot be opened, clear-to-send held off (every write times out, a second of virtual time
// later), reads that fail, a device that hangs up. What the radio sent is kept until the
// program reads it; opening the port drops what came before.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.hpp"
#include "support/fake_clocks.hpp"
#include "support/fake_machine.hpp"

namespace quorvan::testing {

class FakeSerialPort : public SerialPort {
 public:
  FakeSerialPort(FakeMachine& machine, FakeClocks& clocks) : machine_(machine), clocks_(clocks) {}

  // --- the radio's side ---
  // The text arrives as one read.
  void radioSends(std::string_view text);
  // Every text the radio received, one per write.
  std::vector<std::string> received() const;
  // Forgets what the radio has received so far.
  void clearReceived();
  // The writes since the last call.
  std::vector<std::string> takeReceived();
  // When, on the virtual clock, the radio last received a write.
  std::optional<std::chrono::steady_clock::time_point> lastWriteAt() const;
  // The program's notes on what came over the port (for a byte trace) since the last call.
  std::vector<std::string> takeNotes();
  // Characters the radio sent that the program has not read yet.
  std::size_t unread() const;

  // A port that cannot be opened fails with this reason.
  void refusePort(int port, std::string reason);
  // The next opening of any port fails with this reason.
  void refuseNextOpen(std::string reason);
  // While the radio holds clear-to-send off, every write times out.
  void setClearToSend(bool clear);
  // While set, reading the port fails as a device I/O error (an unplugged adapter).
  void setReadsFail(bool fail);
  // The link fails as a device that hangs up does: the waits for the radio end, and the port
  // reports the failure with this reason until it is opened again.
  void hangUp(std::string reason);

  int openCount(int port) const;
  // How often an open port was closed.
  int closes() const;
  // The port open, or 0.
  int currentPort() const;
  // How often the program looked at what the radio sent (waiting() or read()).
  int looks() const;

  // Each text as the program writes it, on the program's thread, once it is recorded.
  std::function<void(std::string_view)> onWrite;
  // How a text put in steps leaves the line: it takes that long (on the virtual clock), and
  // `left` runs once it has left, before the program hears of it.
  struct Leaving {
    std::chrono::milliseconds takes{0};
    std::function<void()> left;
  };
  // Given each text put in steps, once it has gone to the device and on the program's thread:
  // how it leaves, as a real port's line takes its time; none (or no hook) leaves at once.
  std::function<std::optional<Leaving>(std::string_view)> whileLeaving;

  // --- the program's side ---
  void open(int port) override;
  void close() override;
  bool isOpen() const override;
  void write(std::string_view text) override;
  bool put(std::string_view text) override;
  bool sent() override;
  std::size_t waiting() override;
  std::string read(std::size_t n) override;
  void note(std::string_view words) override;

  // --- for a wait, with the machine's lock held ---
  // The port is open, and the radio has sent something or the link has failed.
  bool hasNewsLocked() const {
    return openPort_ != 0 && (!fromRadio_.empty() || !hangUpReason_.empty());
  }

 private:
  [[noreturn]] void throwHangUpLocked() const;

  FakeMachine& machine_;
  FakeClocks& clocks_;
  int openPort_ = 0;
  std::string fromRadio_;
  std::vector<std::string> written_;
  std::size_t takenWrites_ = 0;
  std::optional<std::chrono::steady_clock::time_point> lastWriteAt_;
  std::vector<std::string> notes_;
  std::map<int, std::string> refusedPorts_;
  std::optional<std::string> refuseNextOpen_;
  std::map<int, int> openCounts_;
  int closes_ = 0;
  int looks_ = 0;
  bool clearToSend_ = true;
  bool readsFail_ = false;
  std::string hangUpReason_;  // empty while the link is up
  // The text on its way, while it leaves: when it has left, and what runs then.
  std::optional<std::chrono::steady_clock::time_point> leavesAt_;
  std::function<void()> left_;
};

}  // namespace quorvan::testing
