// The probe's steps, each shown with its time since the start.
#include "link/link_probe.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/failure.hpp"
#include "base/visible_bytes.hpp"
#include "protocol/answer_assembly.hpp"

namespace quorvan {

namespace {

using Clock = std::chrono::steady_clock;

std::string onOff(bool on) {
  return on ? "on" : "off";
}

std::string modemLinesText(const std::optional<ModemLines>& lines) {
  if (!lines)
    return "modem lines: none on this device (a pseudo-terminal or a port on the network)";
  return "modem lines: CTS " + onOff(lines->clearToSend) + ", DSR " + onOff(lines->dataSetReady) +
         ", DCD " + onOff(lines->carrierDetect);
}

long long millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// One probe of one port: run opens, asks and closes, while exchange feeds every piece through show
// into findings_. The link and the stream are held by reference, so both must outlive the object.
// The times at the start of the lines count from its construction.
class Probe {
 public:
  Probe(const ProbeLink& link, std::ostream& out) : link_(link), out_(out), start_(link.now()) {}

  ProbeVerdict run(const ProbeTarget& target) {
    out_ << "QUORVAN link probe of " << target.device << " (" << target.lineText << ")\n";
    try {
      link_.port.open(1);
    } catch (const Failure& failure) {
      step("did not open: " + failure.detail());
      return ProbeVerdict::NotOpened;
    }
    step("opened " + target.device);
    step(modemLinesText(link_.port.modemLines()));
    ProbeVerdict verdict = ProbeVerdict::NoAnswer;
    // A Failure thrown by one command ends the loop, so the commands after it are not sent, and
    // failed picks the verdict in place of the findings. Both ways lead to the close below.
    try {
      for (const std::string_view command : kProbeCommands) exchange(command);
      verdict = findings_.verdict();
    } catch (const Failure& failure) {
      verdict = failed(failure);
    }
    link_.port.close();
    return verdict;
  }

  const ProbeFindings& findings() const { return findings_; }

 private:
  void step(const std::string& text) {
    char time[24];
    std::snprintf(time, sizeof time, "%6lld ms  ", millisecondsBetween(start_, link_.now()));
    out_ << time << text << '\n' << std::flush;
  }

  ProbeVerdict failed(const Failure& failure) {
    if (failure.code() == FailureCode::DeviceTimeout) {
      // The lines are read again because those shown at the opening may have changed while the
      // write waited. Only a low clear-to-send seen now gives ClearToSendLow; a device without
      // modem lines falls through to LinkFailed.
      const std::optional<ModemLines> lines = link_.port.modemLines();
      step("the write of " + std::string(command_) + " gave up: " + failure.detail());
      if (lines) step(modemLinesText(lines));
      if (lines && !lines->clearToSend) return ProbeVerdict::ClearToSendLow;
    } else {
      step("the link failed: " + failure.detail());
    }
    return ProbeVerdict::LinkFailed;
  }

  // Sends one command and shows what comes back until the reply is there (and a little
  // after), or the answer time is over.
  void exchange(std::string_view command) {
    // Set before the write, so that failed can name the command if the write throws.
    command_ = command;
    // Taken before the write, so the answer time and the delays shown include the time the write
    // itself takes.
    const Clock::time_point sentAt = link_.now();
    link_.port.write(command);
    step("sent " + std::string(command));
    Clock::time_point deadline = sentAt + kProbeAnswerTime;
    bool replied = false;
    bool heard = false;
    std::string pending;                   // the piece not ended yet
    Clock::time_point pendingAt = sentAt;  // when its last byte came
    for (;;) {
      if (const std::size_t n = link_.port.waiting(); n > 0) {
        const std::string text = link_.port.read(n);
        pendingAt = link_.now();
        heard = heard || !text.empty();
        for (const char c : text) {
          pending += c;
          // A piece ends at its ";" or as soon as it is longer than kRxBufferLimit, which keeps a
          // stream without any ";" from growing it without end. A piece cut that way is judged as
          // noise.
          if (c != ';' && pending.size() <= kRxBufferLimit) continue;
          const PieceKind kind = show(pending, pendingAt - sentAt);
          if (!replied && repliesTo(pending, kind, command)) {
            replied = true;
            // The reply can only bring the end nearer: one handled 1200 ms after sending moves it
            // to 1500 ms, one at 2900 ms leaves it at 3000 ms.
            deadline = std::min(deadline, link_.now() + kProbeListenAfterReply);
          }
          pending.clear();
        }
      }
      const Clock::time_point now = link_.now();
      if (now >= deadline) break;
      // Rounded up: a remainder of 0.4 ms rounded down would be a wait of zero, and the loop would
      // spin until the deadline. Returning early does no harm, as the loop looks at the port and
      // the clock again.
      link_.waitForInput(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
    if (!pending.empty()) show(pending, pendingAt - sentAt);
    if (!heard) {
      step("nothing came back within " + std::to_string(kProbeAnswerTime.count() / 1000) + " s");
    }
  }

  // One piece, with how long after its command its last byte came.
  PieceKind show(std::string_view piece, Clock::duration after) {
    const PieceKind kind = judgePiece(piece);
    findings_.add(piece, kind);
    if (kind == PieceKind::Malformed) {
      link_.port.note(refusalNote({std::string(piece), faultOf(piece)}));
    }
    step("received \"" + visibleBytes(piece) + "\" after " +
         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(after).count()) +
         " ms" + (piece.ends_with(';') ? "" : ", with no \";\" to end it") + ": " +
         meaningOf(piece, kind));
    return kind;
  }

  const ProbeLink& link_;
  std::ostream& out_;
  Clock::time_point start_;
  ProbeFindings findings_;
  std::string_view command_;  // the one being sent
};

}  // namespace

// The verdict comes from run, not from the findings, since these know nothing of a port that did
// not open or a write that failed.
ProbeVerdict runLinkProbe(const ProbeLink& link, const ProbeTarget& target, std::ostream& out) {
  Probe probe(link, out);
  const ProbeVerdict verdict = probe.run(target);
  const VerdictText text = verdictText(verdict);
  // Answers without the radio's layout come from what came back alone: their headline names the
  // field at fault.
  const std::string headline =
      verdict == ProbeVerdict::Malformed ? probe.findings().headline() : std::string(text.headline);
  out << "Verdict: " << headline << ".\n"
      << (verdict == ProbeVerdict::Answered ? "Next: " : "Likely cause: ") << text.cause << ".\n"
      << std::flush;
  return verdict;
}

}  // namespace quorvan
