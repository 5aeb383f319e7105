// A scripted platform for in-process tests. The program runs on its own thread; the test thread
// types keys, makes the radio send text, and reads back what the radio received and the screen
// the program last showed. Only one of the two threads runs at a time: the program runs until
// it waits for input with nothing waiting (it "settles"), then the test goes on. Time is
// virtual: a pause with nothing to do ends at once, and nothing really sleeps. A wait for keys
// with a time-out (the radio's answer time) ends only when the test moves the clock past it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.hpp"
#include "platform/platform.hpp"

namespace quorvan::testing {

class FakePlatform;

class FakeSerialPort : public SerialPort {
 public:
  explicit FakeSerialPort(FakePlatform& owner) : owner_(owner) {}
  void open(int port) override;
  void close() override;
  bool isOpen() const override { return openPort_ != 0; }
  void write(std::string_view text) override;
  std::size_t waiting() override;
  std::string read(std::size_t n) override;
  void note(std::string_view words) override;

 private:
  friend class FakePlatform;
  FakePlatform& owner_;
  int openPort_ = 0;
};

// The steps of a file operation that a test can make fail.
enum class FileStep { Open, Read, Write, Close, Rename };

// Text files kept in memory. Like the Linux files, a failed write stores nothing of its text,
// and a file opened for writing is emptied at once.
class FakeTextFiles : public TextFiles {
 public:
  // --- the test's side ---
  void put(const std::string& name, std::string text);
  // The text of a file, or none when there is no such file.
  std::optional<std::string> text(const std::string& name) const;
  std::vector<std::string> names() const;
  // The next time the program takes this step on any file, it fails with this code.
  void failNext(FileStep step, FailureCode code);
  // How many characters the program has read from the file since the test put it.
  std::size_t charactersRead(const std::string& name) const;

  // --- the program's side ---
  std::unique_ptr<TextFile> open(const std::string& name, FileAccess access) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& name) noexcept override;

 private:
  friend class FakeTextFile;
  // Throws the armed failure of this step, if any (the lock is held).
  void takeArmedFailure(FileStep step, const std::string& name);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<FileStep, FailureCode> armed_;
  std::map<std::string, std::size_t> read_;
};

// The clients of the shared radio port, in memory. The test connects clients, makes them send
// text and reads what the program answered them.
class FakeClientLinks : public ClientLinks {
 public:
  explicit FakeClientLinks(FakePlatform& owner) : owner_(owner) {}

  // --- the program's side ---
  std::vector<ClientInput> take() override;
  void send(ClientId client, std::string_view text) override;
  void close(ClientId client) override;

 private:
  friend class FakePlatform;
  struct Client {
    SharedPort port;
    std::string sent;  // by the program, not yet taken by the test
    std::optional<std::chrono::steady_clock::time_point> lastSentAt;  // on the virtual clock
    bool closedByProgram = false;
    bool gone = false;  // the client went away
  };
  FakePlatform& owner_;
  std::vector<ClientInput> arrivals_;
  std::map<ClientId, Client> clients_;
  ClientId nextId_ = 1;
};

class FakePlatform : public Platform {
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

  // Types keys: each character of text is one key.
  void type(std::string_view text);
  void press(const KeyCode& key);
  // Keys typed together: they are all waiting before the program looks again.
  void press(std::initializer_list<KeyCode> keys);
  void pressScan(std::uint8_t scanCode) { press(KeyCode::extended(scanCode)); }
  // The radio sends text (it arrives as one read).
  void radioSends(std::string_view text);
  // What `arrivals` makes arrive (keys, the radio's text, clients' text) is all waiting before
  // the program looks again, as inputs that come within one turn of its loop.
  void arriveTogether(const std::function<void()>& arrivals);

  // Every text the radio received, one per write.
  std::vector<std::string> radioReceived() const;
  // Forgets what the radio has received so far.
  void clearRadioReceived();
  // The writes since the last call.
  std::vector<std::string> takeRadioReceived();
  // The program's notes on what came over the port (for a byte trace) since the last call.
  std::vector<std::string> takeSerialNotes();
  // When, on the virtual clock, the radio last received a write.
  std::optional<std::chrono::steady_clock::time_point> lastRadioWriteAt() const;

  // A port that cannot be opened fails with this reason.
  void refusePort(int port, std::string reason);
  // While the radio holds clear-to-send off, every write times out.
  void setClearToSend(bool clear);
  // While set, reading the port fails as a device I/O error (an unplugged adapter).
  void setReadsFail(bool fail);
  // A signal asks the program to end: its next wait throws TerminationRequest.
  void sendSignal(int signal);
  // The link fails as a device that hangs up does: the program's waits for the radio end, and
  // the port reports the failure with this reason until it is opened again.
  void hangUp(std::string reason);
  // Moves the virtual clock on; a wait for keys whose time-out has then passed ends.
  void advanceClock(std::chrono::milliseconds by);
  // The wall-clock date and time the program reads from now on (at first 03-15-2025 14:05:09).
  void setLocalDateTime(LocalDateTime when);

  // The screen as the program last presented it, as the console shows it: on a console of 24
  // rows the program's short picture of it, with nothing on row 25.
  Screen shownScreen() const;
  // The console's rows from now on, 25 at first; like a terminal that is resized, the console
  // shows the last screen again at its new size.
  void setConsoleRows(int rows);
  int beeps() const;
  bool ended() const;
  std::optional<int> exitStatus() const;
  // How the program ended when a signal ended it.
  std::optional<TerminationRequest> termination() const;
  int openCount(int port) const;
  int currentPort() const;
  // Characters the radio sent that the program has not read yet.
  std::size_t unreadRadioCharacters() const;

  // The shared radio port: once enabled, clients() offers the fake links.
  void enableSharing();
  // A client connects to a shared port from the address given; its number.
  ClientId connectClient(SharedPort port = kRigctlPort, std::string peer = "127.0.0.1:40000");
  // The client sends text (it arrives as one read).
  void clientSends(ClientId client, std::string_view text);
  // The client shuts down its sending side: it has sent all it will, and still reads.
  void clientEndsInput(ClientId client);
  // The client goes away.
  void disconnectClient(ClientId client);
  // What the program sent the client since the last call.
  std::string takeClientAnswer(ClientId client);
  // When, on the virtual clock, the program last sent the client something.
  std::optional<std::chrono::steady_clock::time_point> lastAnsweredAt(ClientId client) const;
  // Whether the program has closed the client's connection.
  bool clientClosed(ClientId client) const;

  // --- the program's side ---
  void present(const Screen& screen) override;
  void setShortConsolePicture(ShortConsolePicture picture) override;
  void beep() override;
  std::optional<KeyCode> readKey() override;
  SerialPort& serial() override { return serial_; }
  FakeTextFiles& files() override { return files_; }
  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) override;
  std::chrono::steady_clock::time_point now() override;
  LocalDateTime localDateTime() override;
  void runShell() override;
  ClientLinks* clients() override { return sharing_ ? &clients_ : nullptr; }

 private:
  friend class FakeSerialPort;
  friend class FakeClientLinks;
  struct Stop {};

  void runProgramThread();
  bool inputReadyLocked(WaitFor what) const;
  bool idleTimeOverLocked() const;
  [[noreturn]] void throwHangUpLocked() const;
  void notifyInputLocked();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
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

  std::deque<KeyCode> keys_;
  std::string radioToProgram_;
  std::vector<std::string> programToRadio_;
  std::optional<std::chrono::steady_clock::time_point> lastRadioWriteAt_;
  std::size_t takenWrites_ = 0;
  std::vector<std::string> serialNotes_;
  std::map<int, std::string> refusedPorts_;
  std::map<int, int> openCounts_;
  bool clearToSend_ = true;
  bool readsFail_ = false;
  std::string hangUpReason_;  // empty while the link is up
  FakeSerialPort serial_;
  FakeTextFiles files_;
  bool sharing_ = false;
  FakeClientLinks clients_;

  Screen shown_;
  int consoleRows_ = Screen::kRows;
  ShortConsolePicture shortPicture_ = nullptr;
  int beeps_ = 0;
  std::chrono::steady_clock::time_point clock_{};
  LocalDateTime localDateTime_{2025, 3, 15, 14, 5, 9};
};

}  // namespace quorvan::testing
