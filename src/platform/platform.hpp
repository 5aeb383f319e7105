// The services the program needs from the machine it runs on: the console, the keyboard, the
// serial port to the radio, text files, waiting, the clock, the shell and the bell. The Linux
// implementation is src/linux, built from the rooms beside the program's floors (terminal,
// serial, network, files, clock); tests use a scripted fake. Nothing outside those rooms
// touches a terminal, a device, a file or the system clock directly.
#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/failure.hpp"
#include "base/key_code.hpp"
#include "screen/screen.hpp"

namespace quorvan {

// The modem lines a serial port reads from the radio's side of the cable.
struct ModemLines {
  bool clearToSend = false;
  bool dataSetReady = false;
  bool carrierDetect = false;
  friend bool operator==(const ModemLines&, const ModemLines&) = default;
};

// The serial port behind the RadioLink. One port is open at a time.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens COM1 (port 1) or COM2 (port 2) at 4800 baud, 8N2, for reading and writing, dropping
  // anything already received. Throws Failure (code DeviceIoError, with the system's reason in
  // its detail) when the device cannot be opened.
  virtual void open(int port) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Writes the whole text with no line end. Throws Failure(DeviceTimeout) when the radio does
  // not take it because clear-to-send stays off for 1000 ms; Failure(DeviceIoError) when the
  // port is not open or the device fails.
  virtual void write(std::string_view text) = 0;

  // What a write does with the time it must wait, for clear-to-send or for its text to leave on
  // the line: given the longest it may take, it waits for other input and may answer it. It
  // writes nothing to the port.
  using Meanwhile = std::function<void(std::chrono::milliseconds)>;
  // As write(), but the port spends its waits in `meanwhile` rather than asleep; the text has
  // gone whole to the device before any wait for it to leave. A port that never waits simply
  // writes.
  virtual void writeSpendingWaits(std::string_view text, const Meanwhile& meanwhile) {
    static_cast<void>(meanwhile);
    write(text);
  }

  // The number of received characters waiting (0 when the port is not open). Throws
  // Failure(DeviceIoError, origin SerialPort, the reason in its detail) once the link has
  // failed: the device hung up (unplugged, the other end of a pseudo-terminal closed) or the
  // connection dropped. A failed port stays failed until it is closed.
  virtual std::size_t waiting() = 0;
  // Takes up to n waiting characters without blocking. Throws as waiting() does.
  virtual std::string read(std::size_t n) = 0;

  // The modem lines of the open port; none when the device has none (a pseudo-terminal, a port
  // on the network) or the port is not open.
  virtual std::optional<ModemLines> modemLines() const { return std::nullopt; }

  // The program's word on what came over the port (an answer it does not believe, and why),
  // for the port's byte trace; a port that keeps no trace lets it go.
  virtual void note(std::string_view words) { static_cast<void>(words); }
};

// One open text file of TextFiles. Destroying it closes it without a word; close() reports.
class TextFile {
 public:
  virtual ~TextFile() = default;

  // The next line without its line end (LF, or CR LF); none at the end of the file.
  virtual std::optional<std::string> readLine() = 0;
  // Everything from here to the end of the file.
  virtual std::string readAll() = 0;
  // Up to `most` characters from here on, lines or not, so that a file of any size can be read
  // in bounded memory; empty at the end of the file.
  virtual std::string readPiece(std::size_t most) = 0;
  // Writes the whole text. A write that fails leaves the file as it was before it.
  virtual void write(std::string_view text) = 0;
  // Closes the file once what was written has reached the disk.
  virtual void close() = 0;
};

enum class FileAccess {
  Read,    // from the start; a missing file is FileNotFound
  Write,   // a new, empty file replaces one of the same name
  Append,  // at the end; a missing file is created empty
};

// Sequential text files in the current directory, named by plain file names. Every failure is
// thrown as Failure with origin File and the code FileNotFound, DeviceIoError, DiskFull or
// DiskNotReady.
class TextFiles {
 public:
  virtual ~TextFiles() = default;

  virtual std::unique_ptr<TextFile> open(const std::string& name, FileAccess access) = 0;
  // Gives a file a new name, replacing a file that had that name.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // Removes a file if there is one; never fails.
  virtual void remove(const std::string& name) noexcept = 0;
};

// The file service of a machine without files.
class NoTextFiles : public TextFiles {
 public:
  std::unique_ptr<TextFile> open(const std::string& name, FileAccess) override {
    throw Failure(FailureCode::DiskNotReady, name + ": no files here", FailureOrigin::File);
  }
  void rename(const std::string&, const std::string& to) override { open(to, FileAccess::Write); }
  void remove(const std::string&) noexcept override {}
};

// The network clients of the shared radio ports (--share): the station's other programs. Each
// connection has a number that the platform never gives to another one, whichever port it
// came through.
using ClientId = std::uint64_t;

// One of the shared radio ports: each speaks one protocol to the station's programs. The
// program names the ports it listens on; the radio hub serves each with its protocol.
struct SharedPort {
  std::uint8_t number = 0;
  friend auto operator<=>(const SharedPort&, const SharedPort&) = default;
};
// Hamlib's NET rigctl protocol (--share).
inline constexpr SharedPort kRigctlPort{0};
// flrig's XML-RPC protocol (--share-xmlrpc).
inline constexpr SharedPort kFlrigPort{1};

struct ClientInput {
  // InputEnded: the client shut down its sending side (what it sent is all it will send) and
  // still reads its answers.
  enum class Kind { Connected, Received, InputEnded, Closed };
  Kind kind = Kind::Received;
  ClientId client = 0;
  std::string bytes;              // what arrived (Received only)
  SharedPort port = kRigctlPort;  // the port the client came through
  // Its address and port as text, "127.0.0.1:53412" or "[::1]:53412" (Connected only; empty
  // when not known).
  std::string peer{};
};

// The clients of every shared radio port, as one source of input.
class ClientLinks {
 public:
  virtual ~ClientLinks() = default;

  // Accepts waiting connections and takes what the clients have sent, without blocking. A
  // client that has sent all it will is reported InputEnded once; a connection that ended, or
  // that the platform closed, is reported Closed once.
  virtual std::vector<ClientInput> take() = 0;
  // Queues text for a client and sends what its socket takes at once; never blocks. A client
  // whose queue grows past the platform's bound is closed.
  virtual void send(ClientId client, std::string_view text) = 0;
  // Ends a connection once what was queued for it has gone out.
  virtual void close(ClientId client) = 0;
};

enum class WaitFor : unsigned {
  Nothing = 0,  // only the time-out ends the wait
  Keys = 1,
  Radio = 2,
  KeysAndRadio = 3,
  Clients = 4,  // a client connected, sent something or went away
};

constexpr WaitFor operator|(WaitFor a, WaitFor b) {
  return static_cast<WaitFor>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool waitsFor(WaitFor what, WaitFor part) {
  return (static_cast<unsigned>(what) & static_cast<unsigned>(part)) != 0;
}

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the screen on the console (only what changed since the last call is sent).
  virtual void present(const Screen& screen) = 0;
  // What a console of 24 rows shows of the 25-row screen, whose rows 1-24 it shows: the screen
  // with what its row 25 carries moved to a place on rows 1-24. The program gives it once, and
  // the console makes its picture with it at every drawing, for its size at that moment. A
  // platform whose console always has 25 rows ignores it.
  using ShortConsolePicture = Screen (*)(const Screen& screen);
  virtual void setShortConsolePicture(ShortConsolePicture picture) { static_cast<void>(picture); }
  // Sounds the console bell once.
  virtual void beep() = 0;

  // The next key typed, without waiting; empty when none is waiting.
  virtual std::optional<KeyCode> readKey() = 0;

  virtual SerialPort& serial() = 0;
  // Sequential text files in the current directory. A platform without files (a benchmark)
  // keeps this default, on which every file fails to open as a drive that is not ready.
  virtual TextFiles& files() {
    static NoTextFiles none;
    return none;
  }

  // The clients of the shared radio port; none when the program does not share the radio.
  virtual ClientLinks* clients() { return nullptr; }

  // Blocks until one of the named sources has something waiting, or the time-out passes (no
  // time-out: only input ends the wait). Returns at once when something is already waiting. A
  // failed radio link counts as something waiting: the port's waiting() then reports it.
  // Throws TerminationRequest when the program is asked to end by a signal.
  virtual void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) = 0;

  // A monotonic clock for pauses.
  virtual std::chrono::steady_clock::time_point now() = 0;
  // The wall-clock date and time of day.
  virtual LocalDateTime localDateTime() = 0;

  // Hands the terminal to the user's interactive command shell and returns when it ends.
  // Throws Failure when no shell can be started.
  virtual void runShell() = 0;
};

}  // namespace quorvan
