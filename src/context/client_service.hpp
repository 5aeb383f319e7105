// A service for the station's other programs that shares the radio with the panel (the rigctl
// server). The Context serves it at the program's one wait, beside the receive handler, tells it
// of every text the panel's writes have delivered to the radio and of what became of its own,
// and the receive handler tells it of every answer completed. It never waits: what it writes
// to the radio goes into the outbox, and it hears of each letter once the letter has left on
// the line or failed.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "base/failure.hpp"
#include "context/client_listing.hpp"
#include "context/radio_outbox.hpp"
#include "protocol/radio_answer.hpp"

namespace quorvan {

class ClientService {
 public:
  virtual ~ClientService() = default;

  // Serves what the clients have sent and what has fallen due. While the panel pauses inside
  // its answer handling (ProgramState::inAnswerPause) it answers only what the view answers and
  // asks the radio what the reads need; a set waits, with the requests behind it, until the
  // pause is over.
  virtual void serve() = 0;
  // When serve() must run although no client sends anything (a pending read's time-out).
  virtual std::optional<std::chrono::steady_clock::time_point> nextDeadline() const = 0;

  // A text the panel's write has delivered to the radio.
  virtual void radioWritten(std::string_view text) = 0;
  // One of its own letters has left on the line (failure null), or failed.
  virtual void letterDone(const Letter& letter, const Failure* failure) = 0;
  // The run is about to end (the radio port closes next): what the clients hold of the radio is
  // given back while it can still be written to.
  virtual void runEnding() {}

  // An answer the radio has just completed, as stored (without ";", spaces as "*") and read,
  // before the panel processes it.
  virtual void answerCompleted(std::string_view text, const RadioAnswer& answer) = 0;

  // Who uses the shared radio at this moment; changes nothing.
  virtual SharedRadioUse use() const { return {}; }
};

}  // namespace quorvan
