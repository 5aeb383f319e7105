// Reading and writing the shared port's scripts.
#include "harness/share_script.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace quorvan::fuzz {

namespace {

// Decodes fuzz input bytes into steps one at a time and, in the other direction, encodes chosen
// steps as bytes for seeds. Both directions share the constants and the two tables below, where an
// entry's position is what the bytes store, so a change to either side has to be matched in the
// other. The reader makes sense of arbitrary bytes by cutting short what the input cannot fill and
// folding table numbers into range. The writer instead relies on its caller for most ranges.
constexpr std::uint8_t kEarlyBit = 0x80;
constexpr int kKindConnect = 0;
constexpr int kEndsInputBit = 8;  // of a connect step's low bits: a client ends its input
constexpr int kKindRequest = 1;
constexpr int kKindBytes = 2;
constexpr int kKindFlood = 3;
constexpr int kKindHangUp = 4;
constexpr int kKindPanel = 5;
constexpr int kKindPanelGoesOn = 6;
constexpr int kKindWorld = 7;
// Bounds the pattern, while kFloodUnit scales the repeats. At most 64 bytes are sent 64 * 256 =
// 16384 times, which is 1 MiB.
constexpr std::size_t kLongestFloodPattern = 64;
constexpr std::size_t kFloodUnit = 64;

// A step's position is its number in the control byte's low bits. Eight entries fill 0 to 7; a
// ninth would take the number of kWorldSilent, because fromInput() tests for a time step first.
constexpr auto kTimeSteps = std::to_array<int>({1, 10, 100, 250, 500, 1000, 2000, 5000});
constexpr int kWorldSilent = 8;
constexpr int kWorldSpeaks = 9;
constexpr int kWorldNoise = 10;
constexpr int kWorldTuneFirst = 11;  // to 14
constexpr int kWorldEveryone = 15;

// The position of a line is its number in the input, so inserting or reordering lines changes what
// kept inputs mean. Appending leaves bytes below the old count alone, but shifts the larger ones,
// which are taken modulo the count.
constexpr std::string_view kRequestLines[] = {
    // What Hamlib's rigctl (NET rigctl, model 2) sends, as it sends it.
    "\\chk_vfo\n",
    "\\dump_state\n",
    "v\n",
    "f\n",
    "s\n",
    "m\n",
    "\\get_powerstat\n",
    "t\n",
    "q\n",
    "F 7074000.000000\n",
    "\\get_lock_mode\n",
    "M USB 2400\n",
    "T 1\n",
    "T 0\n",
    "V VFOB\n",
    "V VFOA\n",
    "S 1 VFOB\n",
    "S 0 VFOA\n",
    "I 14200000.000000\n",
    "i\n",
    "J 0\n",
    "j\n",
    "Z 0\n",
    "z\n",
    "E 5\n",
    "e \n",
    "l STRENGTH\n",
    "l RAWSTR\n",
    "U LOCK 1\n",
    "u LOCK\n",
    "U LOCK 0\n",
    "u RIT\n",
    "u XIT\n",
    "U AIP 1\n",
    "u AIP\n",
    "G UP\n",
    "G DOWN\n",
    "_\n",
    // The answer forms a script or a logger asks for.
    "+f\n",
    "+\\get_mode\n",
    ";\\get_freq\n",
    "|m\n",
    ",s\n",
    "+ f\n",
    "+\\dump_state\n",
    ";\\dump_state\n",
    "|\\get_split_vfo\n",
    "+\\set_freq 7000000\n",
    ";T 0\n",
    "+q\n",
    "|\\get_level STRENGTH\n",
    "+\\chk_vfo\r\n",
    "f\r\n",
    // What no well-behaved client sends.
    "F 99999999999\n",
    "M CW\n",
    "M PKTUSB 0\n",
    "L RFPOWER 0.5\n",
    "\\set_vfo_opt 0\n",
    "\\set_vfo_opt 1\n",
    "X USB 0\n",
    "Q\n",
    "\\quit\n",
    "\\get_freq VFOA\n",
    "f VFOA\n",
    "\n",
    "  \n",
    "\t\n",
    "bogus\n",
    "\\\n",
    "+\n",
    "F\n",
    "F 1 2\n",
    "V MEM\n",
    "V currVFO\n",
    "E 100\n",
    "J 20\n",
    "u FAGC\n",
    "U TUNER 1\n",
    "l SWR\n",
    "G CPY\n",
    "\\get_info\n",
    "\\chk_vfo extra\n",
    "q now\n",
    "f\x01\n",
    "\xC3\xA9\n",
    "M USB -1\n",
    "I 0\n",
    "E 99\n",
    // What Hamlib 4.6 and later send (the opening, the lock before a mode set), split mode and
    // the offsets, the blocks and listings, rigctld's VFO mode, CR line ends.
    "+\\stream_caps\n",
    "X USB 2700\n",
    "x\n",
    "K 14074000 USB 2700\n",
    "k\n",
    "J 100\n",
    "Z -200\n",
    "J -9990\n",
    "\\get_modes\n",
    "+\\get_modes\n",
    "\\get_rig_info\n",
    ";\\get_rig_info\n",
    "\\dump_caps\n",
    ";\\dump_caps\n",
    "\\get_vfo_info VFOB\n",
    "+\\get_vfo_info VFOA\n",
    "\\get_vfo_list\n",
    "|\\get_vfo_list\n",
    ";\\get_lock_mode\n",
    "\\set_lock_mode 1\n",
    "\\set_lock_mode 0\n",
    "\\get_mode_bandwidths USB\n",
    "+\\get_mode_bandwidths PKTUSB\n",
    "M ?\n",
    ";X ?\n",
    "l ?\n",
    "L ?\n",
    "u ?\n",
    "U ?\n",
    "V ?\n",
    "G ?\n",
    "f VFOB\n",
    "+f VFOB\n",
    ";m VFOA\n",
    "M VFOA USB 2400\n",
    "X VFOA USB 2700\n",
    "T VFOA 1\n",
    "T VFOA 0\n",
    "l VFOA STRENGTH\n",
    "s VFOA\n",
    "S VFOA 1 VFOB\n",
    "M VFOA ?\n",
    "+\\get_vfo_info VFOB\n",
    "f\r",
    "m\rv\r",
    "\\chk_vfo\r",
    "+f\r\n",
};

// The panel's steps arrive at the next wait for a key, whatever deadline it has.
Step atKeyWait(Step step) {
  step.atKeyWait = true;
  return step;
}
Step typed(std::string_view text) {
  return atKeyWait(Step::typed(text));
}
Step pressed(std::uint8_t scanCode) {
  return atKeyWait(Step::key(KeyCode::extended(scanCode)));
}
Step trouble(PortTrouble t) {
  return atKeyWait(Step::troubleOnPort(t));
}

// The order is part of the input format, and with 16 entries the four low bits name each one
// exactly. An entry needs at least one step, since panelStep() reads before it tests for the end.
// The table is static because open_ keeps a pointer into it between calls.
const std::vector<PanelInteraction>& interactions() {
  using namespace quorvan::scan;
  static const std::vector<PanelInteraction> table = {
      {"rit_down", {pressed(kF6)}},
      {"tune_up", {pressed(kUp)}},
      {"mode_cw", {pressed(kF4), typed("3")}},
      {"memory_screens", {typed("u"), typed("4")}},
      {"log_entry",
       {pressed(kAltE), typed("DL1AB\r"), typed("599\r"), typed("net\r"), pressed(kAltA)}},
      {"restart", {typed("!"), typed("1")}},
      {"port_fails",
       {trouble(PortTrouble::ClearToSendOff), pressed(kF8), trouble(PortTrouble::ClearToSendOn),
        typed("C"), typed("1")}},
      {"s_meter", {typed("m")}},
      {"frequency_entry", {typed("A"), typed("7.05\r")}},
      {"receive_on_vfo_b", {pressed(kF1), typed("2")}},
      {"receive_on_vfo_a", {pressed(kF1), typed("1")}},
      {"lock", {typed("l")}},
      {"model", {typed("Z")}},
      {"help_pages", {pressed(kPageDown), pressed(kPageUp)}},
      {"transmit", {pressed(kF10)}},
      {"step_size", {pressed(kRight), pressed(kLeft)}},
  };
  return table;
}

std::size_t clientOf(std::uint8_t control) {
  return control & 0x0F;
}

}  // namespace

std::span<const std::string_view> requestLines() {
  return kRequestLines;
}

std::span<const PanelInteraction> panelInteractions() {
  return interactions();
}

// Closes the interaction as soon as its last step is handed out. A non-null open_ therefore means
// that a step is left, which lets fromInput() dereference the result without a test.
std::optional<Step> ShareScript::panelStep() {
  if (open_ == nullptr) return std::nullopt;
  Step step = open_->steps[openAt_++];
  if (openAt_ == open_->steps.size()) open_ = nullptr;
  return step;
}

std::optional<Step> ShareScript::next() {
  if (!started_) {
    started_ = true;
    return Step::typed("1");  // the port question: COM1
  }
  // Steps left over from one control byte go out before another is read, so they stay together and
  // in order.
  if (!pending_.empty()) {
    Step step = std::move(pending_.back());
    pending_.pop_back();
    return step;
  }
  // A control byte may give no step, as when the panel should go on but no interaction is open, so
  // reading continues. Each call uses up at least one byte, so the loop ends.
  while (at_ < bytes_.size()) {
    if (auto step = fromInput()) return step;
  }
  if (auto step = panelStep()) return step;
  // The cap lets the closing steps come even if the panel never reports its main loop. Once they
  // have begun, the test of closingStep_ stops any further cues.
  if (closingStep_ == 0 && !panelBack_() && cuesBack_ < kMostCuesBack) {
    ++cuesBack_;
    Step step = Step::cueFor(kBackToMainLoop);
    step.atKeyWait = true;
    return step;
  }
  switch (closingStep_++) {
    case 0:
      return Step::cueFor(kClosingTune);
    case 1:
      return Step::cueFor(kClosingClient);
    default:
      return std::nullopt;
  }
}

// Needs at least one unread byte, which the loop in next() ensures.
std::optional<Step> ShareScript::fromInput() {
  const std::uint8_t control = bytes_[at_++];
  const bool early = (control & kEarlyBit) != 0;
  // For example, 0x93 is early, kind (0x93 >> 4) & 7 = 1 and low bits 3: client 3 sends the
  // request line named by the next byte.
  const int kind = (control >> 4) & 7;
  const int low = control & 0x0F;
  // Gives fewer bytes than asked, perhaps none, when the input runs out, so at_ never passes the
  // end.
  const auto take = [&](std::size_t n) {
    const std::size_t count = std::min(n, bytes_.size() - at_);
    const std::string piece(bytes_.begin() + static_cast<long>(at_),
                            bytes_.begin() + static_cast<long>(at_ + count));
    at_ += count;
    return piece;
  };
  // An exhausted input reads as 0. The cast keeps bytes from 0x80 up positive where char is
  // signed.
  const auto takeByte = [&]() -> std::size_t {
    const std::string b = take(1);
    return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
  };
  switch (kind) {
    case kKindConnect:
      // Bit 3 is the flag here, which leaves three bits for the client: low bits 11 mean client 3.
      if ((low & kEndsInputBit) != 0) return Step::clientEndsInput(clientOf(control) & 7, early);
      // One connection is returned and the others wait: low bits 2 queue two, making three in all.
      for (int i = 0; i < (low & 3); ++i) pending_.push_back(Step::clientConnects(early));
      return Step::clientConnects(early);
    case kKindRequest: {
      const std::size_t line = takeByte() % std::size(kRequestLines);
      return Step::clientSends(clientOf(control), std::string(kRequestLines[line]), early);
    }
    case kKindBytes: {
      const std::size_t n = takeByte() + 1;
      return Step::clientSends(clientOf(control), take(n), early);
    }
    case kKindFlood: {
      // Folds the length byte into 1 to 64: 63 gives 64, and 64 gives 1 again.
      const std::size_t n = takeByte() % kLongestFloodPattern + 1;
      std::string pattern = take(n);
      Step step = Step::clientSends(clientOf(control), std::move(pattern), early);
      // The repeat byte follows the pattern, so it can only be read after it. A byte of 199 gives
      // 64 * 200 = 12800 times.
      step.times = kFloodUnit * (takeByte() + 1);
      return step;
    }
    case kKindHangUp:
      return Step::clientHangsUp(clientOf(control), early);
    case kKindPanel: {
      // The interaction under way is finished first, so that the panel is in its main loop.
      std::vector<Step> steps;
      while (open_ != nullptr) steps.push_back(*panelStep());
      const auto& table = interactions();
      open_ = &table[static_cast<std::size_t>(low) % table.size()];
      openAt_ = 0;
      // The new interaction's first step joins the leftovers. With A and B left over and C new, A
      // is returned and pending_ holds C, B, so that B is popped next. Overwriting pending_ loses
      // nothing, as next() empties it before reading input.
      steps.push_back(*panelStep());
      // pending_ is taken from its back.
      pending_.assign(std::make_move_iterator(steps.rbegin()),
                      std::make_move_iterator(steps.rend() - 1));
      return std::move(steps.front());
    }
    case kKindPanelGoesOn:
      return panelStep();
    default:
      break;
  }
  if (low < static_cast<int>(kTimeSteps.size())) {
    return Step::timePasses(std::chrono::milliseconds(kTimeSteps[static_cast<std::size_t>(low)]),
                            early);
  }
  switch (low) {
    case kWorldSilent:
      return Step::cueFor(kRadioFallsSilent, early);
    case kWorldSpeaks:
      return Step::cueFor(kRadioSpeaks, early);
    case kWorldNoise: {
      const std::size_t n = takeByte() + 1;
      return Step::fromRadio(take(n), early);
    }
    case kWorldEveryone: {
      const std::size_t line = takeByte() % std::size(kRequestLines);
      return Step::clientSends(kEveryClient, std::string(kRequestLines[line]), early);
    }
    default:
      // Only 11 to 14 get here, and they follow the order of the cues from kTuneVfoA on: 13 gives
      // kTuneVfoA + 2, which is kSwitchToVfoB.
      return Step::cueFor(kTuneVfoA + (low - kWorldTuneFirst), early);
  }
}

// Packs the byte that fromInput() takes apart. Only four bits of low are kept, so client numbers
// must lie within 0 to 15 to come out as given.
void ShareScriptWriter::control(bool early, int kind, int low) {
  out_ += static_cast<char>((early ? kEarlyBit : 0) | (kind << 4) | (low & 0x0F));
}

ShareScriptWriter& ShareScriptWriter::connect(int clients, bool early) {
  // One byte connects at most four clients, so 70 become seventeen bytes for four and one for two.
  for (; clients > 0; clients -= 4) control(early, kKindConnect, std::min(clients, 4) - 1);
  return *this;
}

ShareScriptWriter& ShareScriptWriter::request(int client, std::string_view line, bool early) {
  const auto* found = std::find(std::begin(kRequestLines), std::end(kRequestLines), line);
  // The match is exact, line end included. A line outside the table is written out as raw bytes
  // instead.
  if (found == std::end(kRequestLines)) return sends(client, line, early);
  control(early, kKindRequest, client);
  out_ += static_cast<char>(found - std::begin(kRequestLines));
  return *this;
}

ShareScriptWriter& ShareScriptWriter::sends(int client, std::string_view bytes, bool early) {
  while (!bytes.empty()) {
    // The length byte holds n - 1, so a piece has 1 to 256 bytes. A text of 600 becomes pieces of
    // 256, 256 and 88, each read back as a step of its own; an empty text writes nothing.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 256);
    control(early, kKindBytes, client);
    out_ += static_cast<char>(n - 1);
    out_ += bytes.substr(0, n);
    bytes.remove_prefix(n);
  }
  return *this;
}

// Takes 1 to 64 bytes and a timesOver64 of 1 to 256. Nothing is split here, and the reader folds
// the length modulo 64, so a longer pattern's tail would be read as further control bytes.
ShareScriptWriter& ShareScriptWriter::floods(int client, std::string_view bytes, int timesOver64,
                                             bool early) {
  control(early, kKindFlood, client);
  out_ += static_cast<char>(bytes.size() - 1);
  out_ += bytes;
  out_ += static_cast<char>(timesOver64 - 1);
  return *this;
}

ShareScriptWriter& ShareScriptWriter::hangUp(int client, bool early) {
  control(early, kKindHangUp, client);
  return *this;
}

ShareScriptWriter& ShareScriptWriter::endsInput(int client, bool early) {
  control(early, kKindConnect, kEndsInputBit | (client & 7));
  return *this;
}

// The name must be one in the table, as its position is what is written. There is no early flag,
// because panel steps wait for a key instead.
ShareScriptWriter& ShareScriptWriter::panel(std::string_view interaction) {
  const auto& table = interactions();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const PanelInteraction& i) { return i.name == interaction; });
  control(false, kKindPanel, static_cast<int>(found - table.begin()));
  return *this;
}

ShareScriptWriter& ShareScriptWriter::panelGoesOn() {
  control(false, kKindPanelGoesOn, 0);
  return *this;
}

// Takes only the durations in kTimeSteps: 2000 is at position 6 and, when not early, is written as
// 0x76.
ShareScriptWriter& ShareScriptWriter::timePasses(int milliseconds, bool early) {
  const auto* found = std::find(kTimeSteps.begin(), kTimeSteps.end(), milliseconds);
  control(early, kKindWorld, static_cast<int>(found - kTimeSteps.begin()));
  return *this;
}

ShareScriptWriter& ShareScriptWriter::world(int what, bool early) {
  switch (what) {
    case kRadioFallsSilent:
      control(early, kKindWorld, kWorldSilent);
      break;
    case kRadioSpeaks:
      control(early, kKindWorld, kWorldSpeaks);
      break;
    default:
      // The reverse of the reader's default case, meant for kTuneVfoA to kSwitchToMemory, which
      // become 11 to 14.
      control(early, kKindWorld, kWorldTuneFirst + (what - kTuneVfoA));
      break;
  }
  return *this;
}

// Takes 1 to 256 bytes, the range of its single length byte; unlike sends(), it does not split.
ShareScriptWriter& ShareScriptWriter::noise(std::string_view bytes, bool early) {
  control(early, kKindWorld, kWorldNoise);
  out_ += static_cast<char>(bytes.size() - 1);
  out_ += bytes;
  return *this;
}

// The line must be in the table, since the format has no raw-byte form addressed to every client.
ShareScriptWriter& ShareScriptWriter::everyoneRequests(std::string_view line, bool early) {
  const auto* found = std::find(std::begin(kRequestLines), std::end(kRequestLines), line);
  control(early, kKindWorld, kWorldEveryone);
  out_ += static_cast<char>(found - std::begin(kRequestLines));
  return *this;
}

}  // namespace quorvan::fuzz
