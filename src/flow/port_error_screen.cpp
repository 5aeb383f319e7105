// The PortErrorScreen: shown whenever the port cannot be opened or written, or the link drops.
#include <string>
#include <string_view>
#include <vector>

#include "base/basic_text.hpp"
#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/contacts_on_leaving.hpp"
#include "flow/start_program.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kFailedToStart =
    " An I/O ERROR was detected in trying to initialize the Comport you selected.";
// A link that worked and then dropped (an adapter unplugged, a connection lost, a radio switched
// off) was not being initialized.
constexpr std::string_view kLinkLost =
    " An I/O ERROR was detected: the link to the Comport you selected was lost.";

constexpr int kFirstReasonRow = 19;
constexpr int kLastReasonRow = 24;
constexpr int kReasonColumn = 2;
// A blank on each side of the text, as the standing lines have, within columns 2 to 79.
constexpr std::size_t kReasonWidth = 76;

// The system's reason below the standing texts, broken at spaces onto as many rows as it needs
// (a hint such as which group to join is long); what would not fit on the screen ends in "...".
// Whatever stood there before is cleared first.
void writeReason(Screen& s, const std::string& reason) {
  for (int row = kFirstReasonRow; row <= kLastReasonRow; ++row) {
    s.writeAt(row, 1, 15, 0, std::string(80, ' '));
  }
  std::vector<std::string> lines = wrapWords(reason, kReasonWidth);
  const auto rows = static_cast<std::size_t>(kLastReasonRow - kFirstReasonRow + 1);
  if (lines.size() > rows) {
    lines.resize(rows);
    std::string& last = lines.back();
    last = last.substr(0, kReasonWidth - 3) + "...";
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    s.writeAt(kFirstReasonRow + static_cast<int>(i), kReasonColumn, 7, 0, " " + lines[i] + " ");
  }
}

}  // namespace

void portErrorScreen(Context& ctx, const Failure& failure, PortTroubleTime when) {
  ctx.serial().close();
  // With the port closed the receive handler is done: characters still queued behind an answer
  // that failed are dropped, so that nothing paints over this screen or fails again here.
  ctx.removeRadioDataHandler();
  ctx.state().unassembled.clear();
  Screen& s = ctx.screen();
  s.setColours(15, 0);
  s.clear();
  s.writeAt(12, 3, 15, 0, when == PortTroubleTime::StartingUp ? kFailedToStart : kLinkLost);
  s.writeAt(14, 11, 15, 0, " Choose alternate Comport and/or check wiring from IF-232C. ");
  s.writeAt(16, 23, 15, 0, " Press C to continue or Q to quit. ");
  if (!failure.detail().empty()) writeReason(s, failure.detail());
  s.setColours(15, 0);

  // Both ways out end the run, so contacts not yet in the logbook are appended first. When that
  // fails the screen says why, and the next Q or C goes on without them.
  bool appendFailed = false;
  for (;;) {
    const KeyCode key = ctx.discardThenWaitKey();
    const bool quit = key.text == "q" || key.text == "Q";
    const bool restart = key.text == "c" || key.text == "C";
    if (!quit && !restart) continue;
    if (!appendFailed) {
      if (const auto wrong = appendWaitingContacts(ctx)) {
        appendFailed = true;
        writeReason(s, *wrong + ". Press C or Q again to go on without them.");
        s.setColours(15, 0);
        continue;
      }
    }
    if (quit) {
      s.setColours(7, 0);
      s.clear();
      ctx.present();
      throw QuitRequest{};
    }
    throw RestartRequest{};
  }
}

}  // namespace quorvan
