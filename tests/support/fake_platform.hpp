// A scripted platform for in-process tests, made of the fakes of each service beside it. The
// program runs on its own thread; the test thread types keys, makes the radio send text, and
// reads back what the radio received and the screen the program last showed. Only one of the
// two threads runs at a time: the program runs until it waits for input with nothing waiting (it
// "settles"), then the test goes on. Time is virtual: a pause with nothing to do ends at once,
// and nothing really sleeps. A wait for keys with a time-out (the radio's answer time) ends only
// when the test moves the clock past it.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.hpp"
#include "platform/platform.hpp"
#include "support/fake_client_links.hpp"
#include "support/fake_clocks.hpp"
#include "support/fake_console.hpp"
#include "support/fake_keys.hpp"
#include "support/fake_machine.hpp"
#include "support/fake_serial_port.hpp"
#include "support/fake_shell.hpp"
#include "support/fake_text_files.hpp"

namespace quorvan::testing {

class FakePlatform : public Platform, private Waiter {
 public:
  FakePlatform();
  ~FakePlatform() override;

  // --- the test's side (call only while the program is settled or not started) ---

  // Starts runProgram on its own thread and waits until it settles.
  void start();
  // What start() runs instead of runProgram (call before start()).
  void runs(std::function<int(Platform&)> program) { program_ = std::move(program); }
  // Waits until the program waits for input with none waiting, or has ended.
  void settle();
  // Runs on the program's thread as each of its waits begins (set before start()).
  std::function<void(WaitFor, std::optional<std::chrono::milliseconds>)> onWait;

  // Types keys: each character of text is one key.
  void type(std::string_view text) { keys_.type(text); }
  void press(const KeyCode& key) { keys_.press(key); }
  // Keys typed together: they are all waiting before the program looks again.
  void press(std::initializer_list<KeyCode> keys) { keys_.press(keys); }
  void pressScan(std::uint8_t scanCode) { press(KeyCode::extended(scanCode)); }
  // The radio sends text (it arrives as one read).
  void radioSends(std::string_view text) { serial_.radioSends(text); }
  // What `arrivals` makes arrive (keys, the radio's text, clients' text) is all waiting before
  // the program looks again, as inputs that come within one turn of its loop.
  void arriveTogether(const std::function<void()>& arrivals);

  // Every text the radio received, one per write.
  std::vector<std::string> radioReceived() const { return serial_.received(); }
  // Forgets what the radio has received so far.
  void clearRadioReceived() { serial_.clearReceived(); }
  // The writes since the last call.
  std::vector<std::string> takeRadioReceived() { return serial_.takeReceived(); }
  // The program's notes on what came over the port (for a byte trace) since the last call.
  std::vector<std::string> takeSerialNotes() { return serial_.takeNotes(); }
  // When, on the virtual clock, the radio last received a write.
  std::optional<std::chrono::steady_clock::time_point> lastRadioWriteAt() const {
    return serial_.lastWriteAt();
  }

  // A port that cannot be opened fails with this reason.
  void refusePort(int port, std::string reason) { serial_.refusePort(port, std::move(reason)); }
  // While the radio holds clear-to-send off, every write times out.
  void setClearToSend(bool clear) { serial_.setClearToSend(clear); }
  // While set, reading the port fails as a device I/O error (an unplugged adapter).
  void setReadsFail(bool fail) { serial_.setReadsFail(fail); }
  // A signal asks the program to end: its next wait throws TerminationRequest.
  void sendSignal(int signal);
  // The link fails as a device that hangs up does: the program's waits for the radio end, and
  // the port reports the failure with this reason until it is opened again.
  void hangUp(std::string reason) { serial_.hangUp(std::move(reason)); }
  // Moves the virtual clock on; a wait for keys whose time-out has then passed ends.
  void advanceClock(std::chrono::milliseconds by) { clocks_.advance(by); }
  // The virtual clock's reading.
  std::chrono::steady_clock::time_point now() { return clocks_.now(); }
  // The wall-clock date and time the program reads from now on (at first 03-15-2025 14:05:09).
  void setLocalDateTime(LocalDateTime when) { clocks_.setLocalDateTime(when); }

  // The screen as the program last presented it, as the console shows it: on a console of 24
  // rows the program's short picture of it, with nothing on row 25.
  Screen shownScreen() const { return console_.shownScreen(); }
  // The console's rows from now on, 25 at first; like a terminal that is resized, the console
  // shows the last screen again at its new size.
  void setConsoleRows(int rows) { console_.setRows(rows); }
  int beeps() const { return console_.beeps(); }
  bool ended() const;
  std::optional<int> exitStatus() const;
  // How the program ended when a signal ended it.
  std::optional<TerminationRequest> termination() const;
  int openCount(int port) const { return serial_.openCount(port); }
  int currentPort() const { return serial_.currentPort(); }
  // Characters the radio sent that the program has not read yet.
  std::size_t unreadRadioCharacters() const { return serial_.unread(); }

  // The shared radio port: once enabled, clients() offers the fake links.
  void enableSharing();
  // A client connects to a shared port from the address given; its number.
  ClientId connectClient(SharedPort port = kRigctlPort, std::string peer = "127.0.0.1:40000") {
    return clients_.connect(port, std::move(peer));
  }
  // The client sends text (it arrives as one read).
  void clientSends(ClientId client, std::string_view text) { clients_.clientSends(client, text); }
  // The client shuts down its sending side: it has sent all it will, and still reads.
  void clientEndsInput(ClientId client) { clients_.clientEndsInput(client); }
  // The client goes away.
  void disconnectClient(ClientId client) { clients_.disconnect(client); }
  // What the program sent the client since the last call.
  std::string takeClientAnswer(ClientId client) { return clients_.takeAnswer(client); }
  // When, on the virtual clock, the program last sent the client something.
  std::optional<std::chrono::steady_clock::time_point> lastAnsweredAt(ClientId client) const {
    return clients_.lastAnsweredAt(client);
  }
  // Whether the program has closed the client's connection.
  bool clientClosed(ClientId client) const { return clients_.closedByProgram(client); }

  // --- the services, for the program (and for a test that watches one more closely) ---
  FakeConsole& console() override { return console_; }
  FakeKeys& keys() override { return keys_; }
  FakeSerialPort& serial() override { return serial_; }
  FakeTextFiles& files() override { return files_; }
  ClientLinks* clients() override;
  Waiter& waiter() override { return *this; }
  FakeClocks& clocks() override { return clocks_; }
  FakeShell& shell() override { return shell_; }

 private:
  struct Stop {};

  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) override;
  void runProgramThread();
  bool inputReadyLocked(WaitFor what) const;
  bool idleTimeOverLocked() const;

  mutable FakeMachine machine_;
  FakeClocks clocks_{machine_};
  FakeConsole console_{machine_};
  FakeKeys keys_{machine_};
  FakeSerialPort serial_{machine_, clocks_};
  FakeTextFiles files_;
  FakeClientLinks clients_{machine_, clocks_};
  FakeShell shell_{machine_};

  std::thread thread_;
  bool started_ = false;
  bool stopping_ = false;
  bool idle_ = false;
  bool holding_ = false;  // arriveTogether: the program does not look at its input yet
  WaitFor idleWhat_ = WaitFor::Nothing;
  std::optional<std::chrono::steady_clock::time_point> idleUntil_;
  bool ended_ = false;
  std::optional<int> exitStatus_;
  int pendingSignal_ = 0;
  std::optional<TerminationRequest> termination_;
  std::exception_ptr programError_;
  std::function<int(Platform&)> program_;
  bool sharing_ = false;
};

}  // namespace quorvan::testing
