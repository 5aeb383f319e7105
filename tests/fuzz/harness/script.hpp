// A fuzz input read as a script of what happens around the program: keys typed, bytes sent by
// the radio, files and the port failing, the clients of the shared radio port, time passing.
// The program asks for the next step whenever it waits with nothing to do; a step marked early
// also arrives inside a pause. Each kind of target has its own reading of the bytes (the whole
// program, the radio alone, the shared port), and each reading has an encoder, so that seeds
// are written from real sessions.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "base/key_code.hpp"
#include "support/fake_text_files.hpp"

namespace quorvan::fuzz {

using testing::FileStep;

enum class PortTrouble : std::uint8_t {
  ClearToSendOff,  // every write times out until it is back on
  ClearToSendOn,
  ReadsFail,  // reading the port fails as an unplugged adapter does
  ReadsWork,
  RefuseNextOpen,  // the next opening of the port fails
  ShellFails,      // the next shell cannot be started
};

// A client step's `client` that stands for every connection made so far.
inline constexpr std::size_t kEveryClient = static_cast<std::size_t>(-1);

// What a client of the shared radio port does.
enum class ClientEvent : std::uint8_t {
  Connect,   // a new connection
  Send,      // bytes, repeated a number of times
  HangUp,    // the client goes away
  EndInput,  // the client shuts its sending side: it sends nothing more and still reads
};

struct Step {
  enum class Kind : std::uint8_t { Keys, Radio, FileFailure, Trouble, Client, Time, Cue };
  Kind kind = Kind::Keys;
  // Arrives at the next wait of any kind, a pause included; otherwise at the next wait that
  // only input can end (a wait for a key).
  bool early = false;
  // Arrives at the next wait for a key, also one that a deadline (the radio's answer time, a
  // client's read) ends: keys pressed while the program waits for one, never inside a pause.
  bool atKeyWait = false;
  std::vector<KeyCode> keys;
  std::string radio;  // arrives as one piece
  FileStep fileStep = FileStep::Open;
  FailureCode fileCode = FailureCode::DiskFull;
  PortTrouble trouble = PortTrouble::ClearToSendOff;
  ClientEvent clientEvent = ClientEvent::Connect;
  std::size_t client = 0;  // which of the connections made so far (modulo their number)
  std::string bytes;       // what the client sends, `times` times over
  std::size_t times = 1;
  std::chrono::milliseconds elapsed{0};  // time that passes (Time)
  int cue = 0;                           // handed to the target (Cue)

  static Step typed(std::string_view text, bool early = false);
  static Step key(const KeyCode& key, bool early = false);
  static Step fromRadio(std::string text, bool early = false);
  static Step clientConnects(bool early = false);
  static Step clientSends(std::size_t client, std::string bytes, bool early = false);
  static Step clientHangsUp(std::size_t client, bool early = false);
  static Step clientEndsInput(std::size_t client, bool early = false);
  static Step timePasses(std::chrono::milliseconds elapsed, bool early = false);
  static Step troubleOnPort(PortTrouble trouble);
  static Step cueFor(int cue, bool early = false);
};

class StepSource {
 public:
  virtual ~StepSource() = default;
  virtual std::optional<Step> next() = 0;
};

// The steps already decided, in order (seeds, fixed key sequences).
class StepList : public StepSource {
 public:
  explicit StepList(std::vector<Step> steps) : steps_(std::move(steps)) {}
  std::optional<Step> next() override;

 private:
  std::vector<Step> steps_;
  std::size_t at_ = 0;
};

// Every kind of step. One control byte per step, then its bytes:
//   bit 7        early
//   bits 4-6     0-2: 1 + (bits 0-3) plain keys, one byte each
//                3:   1 + (bits 0-3) extended keys, one byte each naming a key of kScanCodes
//                4-5: 1 + (bits 0-4) bytes from the radio
//                6:   one byte: the file step that fails next and its code
//                7:   bits 0-3 name a port trouble
class ProgramScript : public StepSource {
 public:
  explicit ProgramScript(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::optional<Step> next() override;
  static std::string encode(std::span<const Step> steps);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Radio bytes only: per step a control byte (bit 7 early, bits 0-6 the length less one), then
// that many bytes from the radio.
class RadioScript : public StepSource {
 public:
  explicit RadioScript(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::optional<Step> next() override;
  static std::string encode(std::span<const Step> steps);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The extended keys a script can press: every one the program knows, and two it does not. A
// key added later goes at the end, so that the kept scripts press the keys they pressed.
inline constexpr std::uint8_t kScanCodes[] = {
    scan::kF1,       scan::kF2,   scan::kF3,   scan::kF4,    scan::kF5,
    scan::kF6,       scan::kF7,   scan::kF8,   scan::kF9,    scan::kF10,
    scan::kUp,       scan::kDown, scan::kLeft, scan::kRight, scan::kPageUp,
    scan::kPageDown, scan::kAltT, scan::kAltS, scan::kAltE,  scan::kAltV,
    scan::kAltA,     scan::kAltD, scan::kHome, scan::kEnd,   scan::kInsert,
    scan::kDelete,   scan::kAltQ, 15,          scan::kAltC,
};

// The failure codes a script can give a file step.
inline constexpr FailureCode kFileCodes[] = {FailureCode::FileNotFound, FailureCode::DiskFull,
                                             FailureCode::DiskNotReady, FailureCode::DeviceIoError};
inline constexpr int kFileSteps = 5;  // Open, Read, Write, Close, Rename

}  // namespace quorvan::fuzz
