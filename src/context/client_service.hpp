// A service for the station's other programs that shares the radio with the panel (the rigctl
// server). The Context runs it at the same step boundaries as the receive handler, tells it of
// every text written to the radio, and the receive handler tells it of every answer completed.
// It never runs inside the receive handler, one screen write or one port write. Only its answers
// from the view alone, which touch neither the radio nor the panel, are given the waits that
// nothing else may interrupt: the pauses inside the answer handling and a write's wait for its
// text to leave.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "context/client_listing.hpp"
#include "protocol/radio_answer.hpp"

namespace quorvan {

class ClientService {
 public:
  virtual ~ClientService() = default;

  // Serves what the clients have sent and what has fallen due.
  virtual void serve() = 0;
  // Answers what the view answers alone, writing nothing to the radio; a request that needs the
  // radio waits, with those of its client behind it, for the next serve(). May run inside a
  // write of serve() itself.
  virtual void answerFromView() {}
  // When a request waiting for the radio times out, for answerFromView().
  virtual std::optional<std::chrono::steady_clock::time_point> nextTimeOut() const {
    return std::nullopt;
  }
  // When serve() must run although no client sends anything (a pending read's time-out).
  virtual std::optional<std::chrono::steady_clock::time_point> nextDeadline() const = 0;

  // A text the program has just written to the radio.
  virtual void radioWritten(std::string_view text) = 0;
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
