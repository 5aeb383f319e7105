// What becomes of the contacts not yet appended to the logbook file when a run ends: Q and "!"
// ask first; a signal that ends the program, and Q or C on the port error screen, append them
// without a word.
#pragma once

#include <optional>
#include <string>

namespace quorvan {

class Context;
struct TerminationRequest;

// Before Q or "!": with contacts not yet appended, asks on the PromptLine how many there are and
// whether to append them ("A") or go on without them ("N"); ESC keeps the run going. True when
// the key goes on. A failure while appending is thrown on, so the run goes on too: the failure
// routing shows its screen and the contacts stay to be appended.
bool mayEndTheRun(Context& ctx);

// The contacts not yet appended go to the logbook file, touching only the file. Returns what
// went wrong, in words, when they could not be appended (they then stay to be appended); none
// when they were, or when there were none.
std::optional<std::string> appendWaitingContacts(Context& ctx);

// A signal is ending the program: the contacts not yet appended go to the logbook file. Only the
// file is touched, never the terminal, which may be gone. A failure is written into the request
// for the program to report once the terminal has been given back.
void appendContactsBeforeTheEnd(Context& ctx, TerminationRequest& request);

}  // namespace quorvan
