// Reading and writing the scripts of the fuzz targets.
#include "harness/script.hpp"

#include <algorithm>
#include <iterator>

namespace quorvan::fuzz {

namespace {

// The top bit of a control byte is the step's early flag, in both script formats. In the whole
// program's scripts the next three bits are the kind and the low four a count or a choice.
constexpr std::uint8_t kEarlyBit = 0x80;
// Kinds 0 to 2 all mean plain keys, so three of the eight kinds that random bytes can give are
// typing; the encoder writes kind 0.
constexpr int kKindPlainKeysLast = 2;
constexpr int kKindExtendedKeys = 3;
// Radio text takes two kinds because its length needs five bits, and the fifth is the lowest bit
// of the kind.
constexpr int kKindRadioFirst = 4;
constexpr int kKindRadioLast = 5;
constexpr int kKindFileFailure = 6;
// A count is stored less one, so four bits reach 16; in the same way one byte reaches 256 and the
// seven bits of a RadioScript step 128.
constexpr std::size_t kMostKeysPerStep = 16;
constexpr std::size_t kShortRadioLimit = 31;  // longer pieces carry their length in a byte
constexpr std::size_t kLongestRadioPiece = 256;
constexpr std::size_t kLongestRadioScriptPiece = 128;
constexpr std::size_t kTroubles = 6;

// A scan code missing from the table is written as index 0, and so reads back as the table's first
// code.
std::uint8_t scanIndexOf(std::uint8_t scanCode) {
  const auto* found = std::find(std::begin(kScanCodes), std::end(kScanCodes), scanCode);
  return static_cast<std::uint8_t>(found == std::end(kScanCodes) ? 0 : found - kScanCodes);
}

// Takes 1 to 16 keys, as putKeys() cuts them: an empty span would wrap size() - 1. Three early
// keys give the control byte 0x82.
void putPlainKeys(std::string& out, std::span<const KeyCode> keys, bool early) {
  out += static_cast<char>((early ? kEarlyBit : 0) | (keys.size() - 1));
  for (const KeyCode& k : keys) out += k.text[0];
}

void putExtendedKeys(std::string& out, std::span<const KeyCode> keys, bool early) {
  out += static_cast<char>((early ? kEarlyBit : 0) | (kKindExtendedKeys << 4) | (keys.size() - 1));
  for (const KeyCode& k : keys) out += static_cast<char>(scanIndexOf(k.scanCode()));
}

// Keys in runs of one kind (plain or extended), at most kMostKeysPerStep to a step.
void putKeys(std::string& out, const Step& step) {
  // A step can become several, since one control byte holds one kind of key: 20 plain keys
  // followed by an extended one are written as steps of 16, 4 and 1, each with the same early
  // flag. The first key of a run matches itself, so the loop moves on each time.
  std::size_t start = 0;
  while (start < step.keys.size()) {
    const bool extended = step.keys[start].isExtended();
    std::size_t end = start;
    while (end < step.keys.size() && end - start < kMostKeysPerStep &&
           step.keys[end].isExtended() == extended) {
      ++end;
    }
    const std::span<const KeyCode> run(step.keys.data() + start, end - start);
    extended ? putExtendedKeys(out, run, step.early) : putPlainKeys(out, run, step.early);
    start = end;
  }
}

void putRadio(std::string& out, std::string_view text, bool early) {
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), kLongestRadioPiece);
    const std::uint8_t head = (early ? kEarlyBit : 0) | (kKindRadioFirst << 4);
    // Up to 31 bytes fit the control byte: 31 gives 0x5E. The value 0x5F is kept to say that a
    // length byte follows, so 32 bytes are written as 0x5F, 0x1F and then the text.
    if (n < kShortRadioLimit + 1) {
      out += static_cast<char>(head | (n - 1));
    } else {
      out += static_cast<char>(head | kShortRadioLimit);
      out += static_cast<char>(n - 1);
    }
    out += text.substr(0, n);
    text.remove_prefix(n);
  }
}

}  // namespace

Step Step::typed(std::string_view text, bool early) {
  Step step;
  step.early = early;
  for (const char c : text) step.keys.push_back(KeyCode::plain(c));
  return step;
}

Step Step::key(const KeyCode& key, bool early) {
  Step step;
  step.early = early;
  step.keys.push_back(key);
  return step;
}

Step Step::fromRadio(std::string text, bool early) {
  Step step;
  step.kind = Kind::Radio;
  step.early = early;
  step.radio = std::move(text);
  return step;
}

Step Step::clientConnects(bool early) {
  Step step;
  step.kind = Kind::Client;
  step.early = early;
  step.clientEvent = ClientEvent::Connect;
  return step;
}

Step Step::clientSends(std::size_t client, std::string bytes, bool early) {
  Step step;
  step.kind = Kind::Client;
  step.early = early;
  step.clientEvent = ClientEvent::Send;
  step.client = client;
  step.bytes = std::move(bytes);
  return step;
}

Step Step::clientHangsUp(std::size_t client, bool early) {
  Step step;
  step.kind = Kind::Client;
  step.early = early;
  step.clientEvent = ClientEvent::HangUp;
  step.client = client;
  return step;
}

Step Step::clientEndsInput(std::size_t client, bool early) {
  // Built as a hang-up for the same client, with just the event replaced.
  Step step = clientHangsUp(client, early);
  step.clientEvent = ClientEvent::EndInput;
  return step;
}

Step Step::timePasses(std::chrono::milliseconds elapsed, bool early) {
  Step step;
  step.kind = Kind::Time;
  step.early = early;
  step.elapsed = elapsed;
  return step;
}

Step Step::troubleOnPort(PortTrouble trouble) {
  Step step;
  step.kind = Kind::Trouble;
  step.trouble = trouble;
  return step;
}

Step Step::cueFor(int cue, bool early) {
  Step step;
  step.kind = Kind::Cue;
  step.early = early;
  step.cue = cue;
  return step;
}

std::optional<Step> StepList::next() {
  if (at_ >= steps_.size()) return std::nullopt;
  return steps_[at_++];
}

// Turns whatever bytes it is given into steps, so a fuzzer's input needs no valid form. Each call
// uses up at least the control byte, so the script comes to an end.
std::optional<Step> ProgramScript::next() {
  if (at_ >= bytes_.size()) return std::nullopt;
  const std::uint8_t control = bytes_[at_++];
  const auto take = [&](std::size_t n) {
    // A script cut short gives a shorter piece, perhaps an empty one, instead of reading past its
    // end; the step is still returned.
    const std::size_t count = std::min(n, bytes_.size() - at_);
    const auto piece = bytes_.subspan(at_, count);
    at_ += count;
    return piece;
  };
  Step step;
  step.early = (control & kEarlyBit) != 0;
  const int kind = (control >> 4) & 7;
  if (kind <= kKindPlainKeysLast) {
    for (const std::uint8_t b : take((control & 0x0F) + 1u)) {
      step.keys.push_back(KeyCode::plain(static_cast<char>(b)));
    }
  } else if (kind == kKindExtendedKeys) {
    for (const std::uint8_t b : take((control & 0x0F) + 1u)) {
      // The remainder maps any byte to an entry of the table, and leaves the indices written by
      // putExtendedKeys() as they are.
      step.keys.push_back(KeyCode::extended(kScanCodes[b % std::size(kScanCodes)]));
    }
  } else if (kind <= kKindRadioLast) {
    std::size_t length = (control & 0x1F) + 1u;
    // All five bits set give 32, the mark for a length byte: 0xFF there means 256 bytes. If the
    // script ends before that byte, the step carries no text.
    if (length == kShortRadioLimit + 1) {
      const auto extra = take(1);
      length = extra.empty() ? 0 : extra[0] + 1u;
    }
    const auto piece = take(length);
    step.kind = Step::Kind::Radio;
    step.radio.assign(piece.begin(), piece.end());
  } else if (kind == kKindFileFailure) {
    const auto extra = take(1);
    const std::uint8_t b = extra.empty() ? 0 : extra[0];
    step.kind = Step::Kind::FileFailure;
    // One byte holds both choices: its remainder by kFileSteps is the file step and its quotient
    // picks the code, wrapped to the table. encode() joins them the same way.
    step.fileStep = static_cast<FileStep>(b % kFileSteps);
    step.fileCode = kFileCodes[(b / kFileSteps) % std::size(kFileCodes)];
  } else {
    step.kind = Step::Kind::Trouble;
    // The low four bits are wrapped to the values 0 to 5, so 7 gives the same trouble as 1.
    step.trouble = static_cast<PortTrouble>((control & 0x0F) % kTroubles);
  }
  return step;
}

// Writes what next() reads back as the same input in the same order, though long text and mixed
// keys come back as several steps.
std::string ProgramScript::encode(std::span<const Step> steps) {
  std::string out;
  for (const Step& step : steps) {
    const std::uint8_t early = step.early ? kEarlyBit : 0;
    switch (step.kind) {
      case Step::Kind::Keys:
        putKeys(out, step);
        break;
      case Step::Kind::Radio:
        putRadio(out, step.radio, step.early);
        break;
      case Step::Kind::FileFailure: {
        const auto code = std::find(std::begin(kFileCodes), std::end(kFileCodes), step.fileCode);
        out += static_cast<char>(early | (kKindFileFailure << 4));
        out += static_cast<char>(static_cast<int>(step.fileStep) +
                                 kFileSteps * static_cast<int>(code - kFileCodes));
        break;
      }
      case Step::Kind::Trouble:
        out += static_cast<char>(early | (7 << 4) | static_cast<int>(step.trouble));
        break;
      case Step::Kind::Client:
      case Step::Kind::Time:
      case Step::Kind::Cue:
        break;  // not in the whole program's scripts
    }
  }
  return out;
}

std::optional<Step> RadioScript::next() {
  if (at_ >= bytes_.size()) return std::nullopt;
  const std::uint8_t control = bytes_[at_++];
  // The low seven bits are the length less one, cut to what is left: 0x83 followed by "abcdef"
  // gives an early step with "abcd", and the same byte followed by "ab" gives "ab".
  const std::size_t n = std::min<std::size_t>((control & 0x7F) + 1u, bytes_.size() - at_);
  Step step = Step::fromRadio(std::string(bytes_.begin() + static_cast<long>(at_),
                                          bytes_.begin() + static_cast<long>(at_ + n)),
                              (control & kEarlyBit) != 0);
  at_ += n;
  return step;
}

std::string RadioScript::encode(std::span<const Step> steps) {
  std::string out;
  for (const Step& step : steps) {
    // This format has room for radio text alone, so steps of other kinds are left out.
    if (step.kind != Step::Kind::Radio) continue;
    std::string_view text = step.radio;
    while (!text.empty()) {
      const std::size_t n = std::min(text.size(), kLongestRadioScriptPiece);
      out += static_cast<char>((step.early ? kEarlyBit : 0) | (n - 1));
      out += text.substr(0, n);
      text.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace quorvan::fuzz
