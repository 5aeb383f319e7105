// What the link probe makes of what came back from the radio's port: each piece of it judged
// (an answer, our own command come back, the radio's refusal, bytes that make no answer), the
// meaning of each in words, and the verdict over all of them with its likely cause. Pure: the
// probe's steps beside it do the talking.
#pragma once

#include <string>
#include <string_view>

namespace quorvan {

// The read-only commands the probe sends, in this order. They change nothing on the radio.
inline constexpr std::string_view kProbeCommands[] = {"ID;", "IF;"};

// A piece of what came back: up to and with a ";", or what was left without one.
enum class PieceKind {
  Echo,         // a command the probe sends, come back as it was sent
  Refusal,      // "?;": the radio did not carry out the command
  Answer,       // an ID or IF answer with the radio's layout
  Malformed,    // under the head ID or IF, but without the radio's layout: not believed
  OtherAnswer,  // an answer under another head: nothing the probe asked for
  Noise,        // bytes that make no answer
};

PieceKind judgePiece(std::string_view piece);

// Why a piece is not an answer the radio gives, naming the field at fault ("IF frequency
// 145000000 Hz is beyond the radio's dial (30 MHz at most)"); empty when it is one.
std::string faultOf(std::string_view piece);

// What the piece says, in words: "the model code 010, a TS-450S"; "14195000 Hz, USB, VFO A,
// receiving"; "our own command came back"; ...
std::string meaningOf(std::string_view piece, PieceKind kind);

// Whether the piece is the reply to the command: its answer (believed or not) or a refusal.
bool repliesTo(std::string_view piece, PieceKind kind, std::string_view command);

enum class ProbeVerdict {
  Answered,        // a believable IF answer came back
  NotOpened,       // the device did not open
  ClearToSendLow,  // a write waited in vain for clear-to-send
  LinkFailed,      // the device hung up or the connection dropped
  Echo,            // our own bytes came back
  Refused,         // "?;"
  Malformed,       // an ID or IF answer without the radio's layout
  NoAnswerBytes,   // bytes that make no answer
  PartlyAnswered,  // something believable came back, but no IF answer
  NoAnswer,        // nothing came back at all
};

// What all the pieces of a probe came to.
class ProbeFindings {
 public:
  void add(std::string_view piece, PieceKind kind);
  // The verdict when the port opened and every write went out.
  ProbeVerdict verdict() const;
  // Its headline; for answers without the radio's layout, with the fault of the first of them:
  // "an answer without the radio's layout: IF mode digit 8 is not ...".
  std::string headline() const;

 private:
  bool echo_ = false;
  bool refusal_ = false;
  bool ifAnswer_ = false;
  bool otherBelievable_ = false;  // an ID answer, or another head's
  bool malformed_ = false;
  bool noise_ = false;
  std::string firstFault_;  // of the first answer without the radio's layout
};

struct VerdictText {
  std::string_view headline;  // "no answer at all"
  std::string_view cause;     // the likely cause, or for a radio that answered what to do next
};
VerdictText verdictText(ProbeVerdict verdict);

}  // namespace quorvan
