// A service for the station's other programs that shares the radio with the panel (the rigctl
// server). The Context runs it at the same step boundaries as the receive handler, tells it of
// every text written to the radio, and the receive handler tells it of every answer completed.
// It never runs inside the receive handler, one screen write or one port write.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace quorvan {

class ClientService {
 public:
  virtual ~ClientService() = default;

  // Serves what the clients have sent and what has fallen due.
  virtual void serve() = 0;
  // When serve() must run although no client sends anything (a pending read's time-out).
  virtual std::optional<std::chrono::steady_clock::time_point> nextDeadline() const = 0;

  // A text the program has just written to the radio.
  virtual void radioWritten(std::string_view text) = 0;
  // An answer the radio has just completed, as stored (without ";", spaces as "*"), before
  // the panel processes it.
  virtual void answerCompleted(std::string_view answer) = 0;
};

}  // namespace quorvan
