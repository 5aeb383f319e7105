// A fuzz input read as the life of the shared radio port, from the answer "1" to the port
// question on: clients connect, send request lines and any bytes (cut anywhere, floods repeated
// many times over), shut their sending side, hang up; the panel's user goes through whole
// interactions a step at a time (so that clients are served inside each dialogue); time passes; the
// radio goes silent and speaks again, sends noise, or is tuned on its front panel. When the input
// ends, the open interaction is finished; then, since radio noise or an answer before the first IF
// report may have cut a dialogue short (so that its remaining keys went elsewhere), the panel is
// brought back to its main loop: at each wait for a key the target is cued, and presses a key that
// leaves a dialogue (ESC, Enter, ESC, "4", ESC, "1", over and over) unless the main loop is the
// one waiting. Then the closing steps: the radio is tuned on its front panel to a known
// frequency, and a new client asks for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/script.hpp"

namespace quorvan::fuzz {

// The target's own steps (Step::Kind::Cue).
enum ShareCue : int {
  kRadioFallsSilent = 1,  // the radio takes commands but answers nothing
  kRadioSpeaks,           // and answers again
  kTuneVfoA,              // turns of the radio's own knobs, reported as auto-information
  kTuneVfoB,
  kSwitchToVfoB,
  kSwitchToMemory,
  kBackToMainLoop,  // at a wait for a key: a key that leaves a dialogue, unless in the main loop
  kClosingTune,     // the radio speaks, and is tuned to kClosingHertz on VFO A
  kClosingClient,   // a new client sends kClosingRequests
};

inline constexpr long long kClosingHertz = 7'123'450;
inline constexpr std::string_view kClosingPanelText = "  7.123.45";  // row 4 from column 48
inline constexpr std::string_view kClosingRequests = "f\n+\\get_info\n";

// The request lines a script can name by number: those Hamlib's own rigctl sends (as it sends
// them, the blank after "e" included), the answer forms, mistakes, and what the newer clients,
// split mode, the blocks and listings and rigctld's VFO mode bring.
std::span<const std::string_view> requestLines();

// The panel's interactions, each a list of steps that leaves the panel in the main loop.
struct PanelInteraction {
  std::string_view name;
  std::vector<Step> steps;
};
std::span<const PanelInteraction> panelInteractions();

// One control byte per step, then its bytes:
//   bit 7       early
//   bits 4-6    0: 1 + (bits 0-1) clients connect; with bit 3 set, client (bits 0-2) shuts
//                  its sending side instead (it sends nothing more, and still reads)
//               1: client (bits 0-3) sends a request line: one byte names it
//               2: client (bits 0-3) sends bytes: one byte of length less one, then the bytes
//               3: client (bits 0-3) floods: one byte of length less one (at most 64), the
//                  bytes, then one byte r: they are sent 64 (r + 1) times over
//               4: client (bits 0-3) hangs up
//               5: the panel begins interaction (bits 0-3) (finishing the open one first)
//               6: the panel goes on with the next step of the open interaction
//               7: bits 0-7: time passes (1, 10, 100, 250, 500, 1000, 2000, 5000 ms)
//                  8: the radio falls silent, 9: it speaks again
//                  10: radio noise: one byte of length less one, then the bytes
//                  11-14: the radio is tuned on its front panel (VFO A, VFO B, to VFO B, to
//                  memory), 15: every client sends a request line: one byte names it
// A client is named by its number among the connections made so far (modulo their count).
class ShareScript : public StepSource {
 public:
  // How many times at most the target is cued to bring the panel back to its main loop.
  static constexpr int kMostCuesBack = 64;
  // The keys that leave a dialogue, pressed in turn.
  static constexpr std::string_view kKeysBack[] = {"\x1b", "\r", "\x1b", "4", "\x1b", "1"};

  // panelBack: whether the target has found the panel waiting in its main loop.
  ShareScript(std::span<const std::uint8_t> bytes, std::function<bool()> panelBack)
      : bytes_(bytes), panelBack_(std::move(panelBack)) {}
  std::optional<Step> next() override;

 private:
  std::optional<Step> fromInput();
  std::optional<Step> panelStep();

  std::span<const std::uint8_t> bytes_;
  std::function<bool()> panelBack_;
  std::size_t at_ = 0;
  int cuesBack_ = 0;
  const PanelInteraction* open_ = nullptr;  // the panel's interaction under way
  std::size_t openAt_ = 0;                  // its next step
  std::vector<Step> pending_;               // steps a control byte gave, in reverse order
  bool started_ = false;
  int closingStep_ = 0;
};

// Writes share scripts, for seeds.
class ShareScriptWriter {
 public:
  ShareScriptWriter& connect(int clients = 1, bool early = false);
  ShareScriptWriter& request(int client, std::string_view line, bool early = false);
  ShareScriptWriter& sends(int client, std::string_view bytes, bool early = false);
  ShareScriptWriter& floods(int client, std::string_view bytes, int timesOver64,
                            bool early = false);
  ShareScriptWriter& hangUp(int client, bool early = false);
  ShareScriptWriter& endsInput(int client, bool early = false);
  ShareScriptWriter& panel(std::string_view interaction);
  ShareScriptWriter& panelGoesOn();
  ShareScriptWriter& timePasses(int milliseconds, bool early = false);
  ShareScriptWriter& world(int what, bool early = false);
  ShareScriptWriter& noise(std::string_view bytes, bool early = false);
  ShareScriptWriter& everyoneRequests(std::string_view line, bool early = false);
  const std::string& bytes() const { return out_; }

 private:
  void control(bool early, int kind, int low);
  std::string out_;
};

}  // namespace quorvan::fuzz
