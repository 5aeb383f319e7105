#include "rigctl/rigctl_reply.hpp"

namespace quorvan::share {

namespace {

std::string rprt(RigCode code) {
  return "RPRT " + std::to_string(static_cast<int>(code));
}

// The form of the request's answer (a line at fault has a command's plain form).
AnswerForm formOf(const Request& request) {
  return request.entry != nullptr ? request.entry->form : AnswerForm{};
}

std::string plainReply(const Request& request, const Reply& reply) {
  if (reply.code != RigCode::Ok) return rprt(reply.code) + "\n";
  std::string text;
  if (reply.block) text += *reply.block + "\n";
  for (const std::string& value : reply.values) text += value + "\n";
  if (!formOf(request).valuesAlone || text.empty()) text += rprt(RigCode::Ok) + "\n";
  return text;
}

// "set_freq: 7050000"; in VFO mode "set_freq: VFOB:7050000", as rigctld writes it.
std::string header(const Request& request) {
  std::string text = request.name + ":";
  if (request.vfoMode) text += " " + request.vfo;
  for (std::size_t i = 0; i < request.args.size(); ++i) {
    const bool colon = i == 0 && request.vfoMode && formOf(request).colonAfterVfo;
    text += (colon ? ":" : " ") + request.args[i];
  }
  return text;
}

}  // namespace

std::string formatReply(const Request& request, const Reply& reply) {
  // A client that says goodbye gets the plain acknowledgement whatever form it asked for; a quit
  // refused (an argument too many) is answered in the client's form, as any refusal is.
  const bool plain = formOf(request).plainOnSuccess && reply.code == RigCode::Ok;
  if (!request.style.extended || plain || request.fault == LineFault::NotText ||
      request.fault == LineFault::Overlong) {
    return plainReply(request, reply);
  }
  if (formOf(request).labelOnly && reply.code == RigCode::Ok && !reply.values.empty()) {
    return std::string(request.entry->valueLabels[0]) + ": " + reply.values[0] + "\n";
  }
  const char separator = request.style.separator;
  std::string text = header(request) + separator;
  if (reply.code == RigCode::Ok) {
    const CommandEntry* entry = request.entry;
    const std::string_view firstLabel =
        entry != nullptr ? entry->valueLabels[0] : std::string_view();
    // A block ends its own line: the separator does not follow it.
    if (reply.block) {
      text += firstLabel.empty() ? *reply.block : std::string(firstLabel) + ": " + *reply.block;
      text += '\n';
    }
    const bool labelled = entry == nullptr || entry->form.labelled;
    const char valueEnd = entry != nullptr && entry->form.endsItsLine ? '\n' : separator;
    for (std::size_t i = 0; i < reply.values.size(); ++i) {
      const std::string_view label = entry != nullptr && i < entry->valueLabels.size()
                                         ? entry->valueLabels[i]
                                         : std::string_view();
      text += labelled ? std::string(label) + ": " + reply.values[i] : reply.values[i];
      text += valueEnd;
    }
  }
  return text + rprt(reply.code) + "\n";
}

}  // namespace quorvan::share
