/*
 * Turns a request and its reply into the text sent to the client. formatReply chooses the form:
 * plain text from plainReply, or a list of records joined at the end; both spell the result code
 * through rprt.
 */
#include "share/rigctl_reply.hpp"

namespace quorvan::share {

namespace {

std::string rprt(RigCode code) {
  return "RPRT " + std::to_string(static_cast<int>(code));
}

std::string plainReply(const Request& request, const Reply& reply) {
  // A failure comes first, so any values or block left in the reply are not sent with it.
  if (reply.code != RigCode::Ok) return rprt(reply.code) + "\n";
  if (!reply.block.empty()) return reply.block + "\n";
  if (reply.values.empty() || request.entry == nullptr) return rprt(RigCode::Ok) + "\n";
  std::string text;
  for (const std::string& value : reply.values) text += value + "\n";
  return text;
}

}  // namespace

std::string formatReply(const Request& request, const Reply& reply) {
  // A client that says goodbye gets the plain acknowledgement whatever form it asked for; a quit
  // refused (an argument too many) is answered in the client's form, as any refusal is.
  const bool quits = request.entry != nullptr && request.entry->command == Command::Quit &&
                     reply.code == RigCode::Ok;
  if (!request.style.extended || quits || request.fault == LineFault::NotText ||
      request.fault == LineFault::Overlong) {
    return plainReply(request, reply);
  }
  std::vector<std::string> records;
  std::string header = request.name + ":";
  for (const std::string& arg : request.args) header += " " + arg;
  records.push_back(std::move(header));
  if (reply.code == RigCode::Ok) {
    if (!reply.block.empty()) records.push_back(reply.block);
    for (std::size_t i = 0; i < reply.values.size(); ++i) {
      // A value beyond the row's labels, or without a row, gets an empty label and goes out as ":
      // value".
      const std::string_view label =
          request.entry != nullptr && i < request.entry->valueLabels.size()
              ? request.entry->valueLabels[i]
              : std::string_view();
      records.push_back(std::string(label) + ": " + reply.values[i]);
    }
  }
  records.push_back(rprt(reply.code));
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    text += records[i];
    // The last record ends in a line end whatever the separator: with ';', a refused get_freq
    // without arguments gives "get_freq:;RPRT -1" and a line end.
    text += i + 1 < records.size() ? request.style.separator : '\n';
  }
  return text;
}

}  // namespace quorvan::share
