// The contacts not yet appended when a run ends.
#include "flow/contacts_on_leaving.hpp"

#include <exception>
#include <string>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "logbook/logbook_file.hpp"

namespace quorvan {

namespace {

// " 3 CONTACTS NOT YET IN LOGBOOK   (A)PPEND   (N)O   <ESC> BACK  ?"
std::string questionText(int contacts) {
  return " " + std::to_string(contacts) + (contacts == 1 ? " CONTACT" : " CONTACTS") +
         " NOT YET IN LOGBOOK   (A)PPEND   (N)O   <ESC> BACK  ?";
}

enum class Answer { Append, Without, Back };

// Shows the question and waits until A, N or ESC is pressed; other keys go round the loop again.
// Each wait first discards the keys typed ahead, so an earlier keystroke cannot answer the
// question.
Answer askAboutContacts(Context& ctx, int contacts) {
  Screen& s = ctx.screen();
  ProgramState& st = ctx.state();
  clearPromptLine(s);
  ctx.beep(2);
  s.writeAt(kPromptRow, 1, 15, 3, questionText(contacts));
  // An answer arriving meanwhile would clear row 13 under the question; the poll after ESC
  // brings the panel up to date again.
  st.receiveHold = true;
  Answer answer;
  for (;;) {
    const KeyCode key = ctx.discardThenWaitKey();
    if (key.text == "A" || key.text == "a") {
      answer = Answer::Append;
    } else if (key.text == "N" || key.text == "n") {
      answer = Answer::Without;
    } else if (key.text == std::string(1, kEscape)) {
      answer = Answer::Back;
    } else {
      continue;
    }
    break;
  }
  // The hold has to end on all three answers, and the loop's single exit leads here for each of
  // them.
  st.receiveHold = false;
  clearPromptLine(s);
  return answer;
}

}  // namespace

bool mayEndTheRun(Context& ctx) {
  const int contacts = contactsNotYetAppended(ctx.state().sessionTable);
  if (contacts == 0) return true;
  switch (askAboutContacts(ctx, contacts)) {
    case Answer::Append:
      // An exception from here skips the return, so the caller does not get true while the
      // contacts are still waiting.
      appendSessionToLogbook(ctx);
      return true;
    case Answer::Without:
      return true;
    case Answer::Back:
      return false;
  }
  // The three answers all return inside the switch; this line only gives the function a value on
  // every path.
  return false;
}

std::optional<std::string> appendWaitingContacts(Context& ctx) {
  // Counted before the attempt, since the message needs the number that was waiting.
  const int contacts = contactsNotYetAppended(ctx.state().sessionTable);
  if (contacts == 0) return std::nullopt;
  try {
    appendSessionToLogbook(ctx);
  } catch (const std::exception& error) {
    // Only exceptions derived from std::exception become text; anything else thrown passes on to
    // the caller.
    return std::to_string(contacts) + " contact" + (contacts == 1 ? "" : "s") +
           " could not be appended to " + std::string(kLogbookFileName) + ": " + error.what();
  }
  return std::nullopt;
}

void appendContactsBeforeTheEnd(Context& ctx, TerminationRequest& request) {
  // The note is written only on failure, so after a success it keeps what it held.
  if (auto wrong = appendWaitingContacts(ctx)) request.note = std::move(*wrong);
}

}  // namespace quorvan
