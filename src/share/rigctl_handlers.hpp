// What each request does, one handler per command in a table: a read is answered from the
// radio view when the facts it needs are current, or it names the fact to ask the radio for; a
// set becomes the radio's CAT command. Pure: the server does the asking, the writing and the
// sending.
#pragma once

#include <optional>
#include <string>

#include "share/radio_view.hpp"
#include "share/rigctl_commands.hpp"
#include "share/rigctl_reply.hpp"

namespace quorvan::share {

struct Outcome {
  std::optional<Fact> waitFor;  // ask the radio for this and handle the request again
  std::string radioCommand;     // a set: write this (whole CAT commands), then send the reply
  Reply reply;
  bool closeAfter = false;  // the client is done
};

Outcome handleRequest(const Request& request, const RadioView& view, Clock::time_point now);

// Whether the request needs the radio (its view, or a command to it); those that do not are
// answered however the radio link stands.
bool usesRadio(const Request& request);

}  // namespace quorvan::share
