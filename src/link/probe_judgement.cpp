/*
 * Turns the raw pieces of a probe into words and one verdict. judgePiece sorts a piece into a
 * kind, and that kind is then handed along with the piece to meaningOf, repliesTo and
 * ProbeFindings::add, which rely on it instead of judging again. The findings keep flags and the
 * first fault; verdict ranks those flags, and verdictText finds the wording in a table. Two forms
 * of a piece are in use: as sent, for the layout checks, and with spaces as "*", for reading its
 * fields.
 */
#include "link/probe_judgement.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "display/status_texts.hpp"
#include "protocol/answer_layouts.hpp"
#include "protocol/if_report.hpp"

namespace quorvan {

namespace {

// Model codes of the ID answer, from Kenwood's numbering of its transceivers.
struct ModelCode {
  std::string_view code;
  std::string_view model;
};
constexpr std::array kModelCodes = {
    ModelCode{"001", "TS-940S"}, ModelCode{"002", "TS-811S"}, ModelCode{"003", "TS-711S"},
    ModelCode{"004", "TS-440S"}, ModelCode{"009", "TS-850S"}, ModelCode{"010", "TS-450S"},
    ModelCode{"011", "TS-690S"},
};

// What the IF answer says the radio receives on.
struct FunctionName {
  RadioFunction function;
  std::string_view name;
};
constexpr std::array kFunctions = {
    FunctionName{RadioFunction::VfoA, "VFO A"},
    FunctionName{RadioFunction::VfoB, "VFO B"},
    FunctionName{RadioFunction::Memory, "memory channel"},
};

struct VerdictRow {
  ProbeVerdict verdict;
  VerdictText text;
};
// Looked up by the verdict and not by position, so the order of the rows is free, but a new
// verdict needs a row here or its headline is "unknown".
constexpr std::array kVerdicts = {
    VerdictRow{ProbeVerdict::Answered,
               {"the radio answered", "QUORVAN can use this port with these settings"}},
    VerdictRow{ProbeVerdict::NotOpened,
               {"the port did not open",
                "see the reason above: a device that is not there (quorvan --list-ports lists "
                "those that are), one your user may not open or another program holds, or for "
                "tcp: a server that does not serve the port"}},
    VerdictRow{ProbeVerdict::ClearToSendLow,
               {"clear-to-send stayed low",
                "the radio is switched off, or the cable has no handshake lines: with a "
                "three-wire cable, try --handshake none"}},
    VerdictRow{ProbeVerdict::LinkFailed,
               {"the link failed",
                "see the reason above: the adapter was unplugged, or the connection dropped"}},
    VerdictRow{ProbeVerdict::Echo,
               {"our own bytes came back",
                "an echo, or a loop-back cable: an adapter or converter that echoes what it is "
                "sent, a loop-back plug, or a cable that joins its send and receive lines"}},
    VerdictRow{ProbeVerdict::Refused,
               {"the radio refused the command (?;)",
                "the radio could not carry out the command just then, or does not know it: try "
                "again, and check that the radio is a TS-450S"}},
    VerdictRow{ProbeVerdict::Malformed,
               {"an answer without the radio's layout",
                "characters lost or changed on the line (a poor cable or connection, a wrong "
                "speed or parity), or a radio of another model; QUORVAN does not believe such "
                "an answer"}},
    VerdictRow{ProbeVerdict::NoAnswerBytes,
               {"bytes that make no answer",
                "wrong speed or parity: the radio, and anything between (a converter, ser2net), "
                "must use 4800 baud, 8 data bits, no parity, 2 stop bits"}},
    VerdictRow{ProbeVerdict::PartlyAnswered,
               {"the radio answered, but gave no IF answer",
                "QUORVAN needs the IF answer: try again, and check that the radio is a TS-450S"}},
    VerdictRow{ProbeVerdict::NoAnswer,
               {"no answer at all",
                "the radio is switched off, this is not the port its cable is on, or the radio's "
                "speed is not 4800 baud"}},
};

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isPrintable(char c) {
  return c >= 0x20 && c < 0x7F;
}

// The piece without its ";", as the radio sent it.
std::string_view sentForm(std::string_view piece) {
  if (piece.ends_with(';')) piece.remove_suffix(1);
  return piece;
}

// The piece without its ";", spaces as the program stores them ("*").
std::string storedForm(std::string_view piece) {
  std::string stored(sentForm(piece));
  std::replace(stored.begin(), stored.end(), ' ', '*');
  return stored;
}

// Compares the two letters of the head only, so "ID010" and a damaged "IFx" both count as answers
// to the probe and go on to the layout check.
bool isProbeHead(std::string_view body) {
  return std::any_of(
      std::begin(kProbeCommands), std::end(kProbeCommands),
      [&](std::string_view command) { return body.starts_with(command.substr(0, 2)); });
}

std::string modelMeaning(std::string_view stored) {
  // The three characters after the head: "ID010" gives "010". Reached only for a piece judged an
  // Answer, so the layout has already been checked.
  const std::string_view code = stored.substr(2, 3);
  std::string text = "the model code " + std::string(code);
  for (const ModelCode& row : kModelCodes) {
    if (row.code == code) return text + ", a " + std::string(row.model);
  }
  return text + ", not one this program knows";
}

std::string statusMeaning(const std::string& stored) {
  const IfReport status = readIfReport(stored);
  std::string text = std::to_string(status.hertz) + " Hz, ";
  // Blanks at the end of the display text are dropped, as it goes into a sentence; a mode with no
  // text is named by its digit instead.
  std::string_view mode = modeTextOf(status.mode).text;
  while (mode.ends_with(' ')) mode.remove_suffix(1);
  text += mode.empty() ? "mode digit " + std::string(1, codeOf(status.mode)) : std::string(mode);
  for (const FunctionName& row : kFunctions) {
    if (row.function != status.function) continue;
    text += ", " + std::string(row.name);
    if (row.function == RadioFunction::Memory) {
      char channel[8];
      std::snprintf(channel, sizeof channel, " %02d", status.channel);
      text += channel;
    }
  }
  text += status.transmitting ? ", transmitting" : ", receiving";
  return text;
}

}  // namespace

PieceKind judgePiece(std::string_view piece) {
  // A piece without its ";" is incomplete whatever it starts with, so an "IF0001" cut off by the
  // deadline is noise, not a malformed answer.
  if (!piece.ends_with(';')) return PieceKind::Noise;
  const std::string body = storedForm(piece);
  // The commands carry nothing after their head, so a body that is just "ID" or "IF" is the whole
  // command come back, while "ID010" is not. This must be asked before isProbeHead, which would
  // take such a body for an answer.
  const auto isOurs = [&](std::string_view command) { return command.substr(0, 2) == body; };
  if (std::any_of(std::begin(kProbeCommands), std::end(kProbeCommands), isOurs)) {
    return PieceKind::Echo;
  }
  if (body == "?") return PieceKind::Refusal;
  // The layout is checked on the piece as it came, since in the stored form a space and a received
  // "*" look the same.
  const std::string_view sent = sentForm(piece);
  if (isProbeHead(body)) return hasRadioLayout(sent) ? PieceKind::Answer : PieceKind::Malformed;
  const bool looksLikeAnswer = body.size() >= 2 && isUpper(body[0]) && isUpper(body[1]) &&
                               std::all_of(body.begin(), body.end(), isPrintable);
  return looksLikeAnswer && hasRadioLayout(sent) ? PieceKind::OtherAnswer : PieceKind::Noise;
}

std::string faultOf(std::string_view piece) {
  return answerFault(sentForm(piece)).value_or("");
}

std::string meaningOf(std::string_view piece, PieceKind kind) {
  const std::string stored = storedForm(piece);
  switch (kind) {
    case PieceKind::Echo:
      return "our own command came back";
    case PieceKind::Refusal:
      return "the radio refused the command";
    case PieceKind::Answer:
      // judgePiece gives Answer only under the heads ID and IF, so what is not ID can be read as a
      // status.
      return stored.starts_with("ID") ? modelMeaning(stored) : statusMeaning(stored);
    case PieceKind::Malformed:
      return faultOf(piece) + ", so not believed";
    case PieceKind::OtherAnswer:
      return "an answer to nothing the probe asked";
    case PieceKind::Noise:
      break;
  }
  return "bytes that make no answer";
}

// A refusal names no command, so it counts for whichever one is being waited on. An echo starts
// with the right letters but is no reply: the probe goes on listening, as the radio's answer may
// still follow it.
bool repliesTo(std::string_view piece, PieceKind kind, std::string_view command) {
  if (kind == PieceKind::Refusal) return true;
  return (kind == PieceKind::Answer || kind == PieceKind::Malformed) &&
         piece.starts_with(command.substr(0, 2));
}

void ProbeFindings::add(std::string_view piece, PieceKind kind) {
  switch (kind) {
    case PieceKind::Echo:
      echo_ = true;
      break;
    case PieceKind::Refusal:
      refusal_ = true;
      break;
    case PieceKind::Answer:
      (piece.starts_with("IF") ? ifAnswer_ : otherBelievable_) = true;
      break;
    case PieceKind::Malformed:
      // Tested before the flag is set, so later malformed pieces leave the first fault in place.
      if (!malformed_) firstFault_ = faultOf(piece);
      malformed_ = true;
      break;
    case PieceKind::OtherAnswer:
      otherBelievable_ = true;
      break;
    case PieceKind::Noise:
      noise_ = true;
      break;
  }
}

// The order of the tests is the ranking, and the order in which the pieces came plays no part. An
// IF answer outweighs a refusal or noise beside it; an ID answer followed by "?;" gives Refused,
// and PartlyAnswered is left for believable pieces with none of the other kinds.
ProbeVerdict ProbeFindings::verdict() const {
  // Our own bytes coming back spoil everything the program would read, answers or not.
  if (echo_) return ProbeVerdict::Echo;
  if (ifAnswer_) return ProbeVerdict::Answered;
  if (refusal_) return ProbeVerdict::Refused;
  if (malformed_) return ProbeVerdict::Malformed;
  if (noise_) return ProbeVerdict::NoAnswerBytes;
  if (otherBelievable_) return ProbeVerdict::PartlyAnswered;
  return ProbeVerdict::NoAnswer;
}

std::string ProbeFindings::headline() const {
  const ProbeVerdict v = verdict();
  std::string text(verdictText(v).headline);
  if (v == ProbeVerdict::Malformed && !firstFault_.empty()) text += ": " + firstFault_;
  return text;
}

// The views returned point to string literals, so they stay valid after the call.
VerdictText verdictText(ProbeVerdict verdict) {
  for (const VerdictRow& row : kVerdicts) {
    if (row.verdict == verdict) return row.text;
  }
  return {"unknown", ""};
}

}  // namespace quorvan
