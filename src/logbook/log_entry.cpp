// The contact entry dialogue. No field of a stored contact holds a comma, because the logbook
// file separates its fields with commas: a callsign or report with one is refused (three beeps
// and the question again), commas in the notes become blanks. Esc at any of the three questions
// leaves the dialogue with nothing stored.
#include "logbook/log_entry.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "context/context.hpp"
#include "context/line_input.hpp"
#include "display/main_display.hpp"
#include "display/status_texts.hpp"

namespace quorvan {

namespace {

constexpr std::size_t kLongestReport = 10;
constexpr std::size_t kLongestNotes = 60;

struct ModeName {
  Mode mode;
  std::string_view name;
};
constexpr auto kModeNames = std::to_array<ModeName>({
    {Mode::Lsb, "LSB"},
    {Mode::Usb, "USB"},
    {Mode::Cw, "CW"},
    {Mode::Fm, "FM"},
    {Mode::Am, "AM"},
    {Mode::Fsk, "FSK"},
});

void refuse(Context& ctx) {
  ctx.beep(3);
}

// Clears the PromptLine, beeps twice, shows the question and reads the answer after it; none
// when Esc left the question.
std::optional<std::string> ask(Context& ctx, std::string_view question, LineRules rules = {}) {
  Screen& s = ctx.screen();
  clearPromptLine(s);
  ctx.beep(2);
  s.moveTo(kPromptRow, 1);
  s.setColours(15, 3);
  s.write(question);
  rules.escapeLeaves = true;
  return readLine(ctx, rules);
}

bool holdsComma(std::string_view text) {
  return text.find(',') != std::string_view::npos;
}

std::optional<std::string> askCallsign(Context& ctx) {
  for (;;) {
    std::optional<std::string> line = ask(ctx, " ENTER CALLSIGN : ");
    if (!line || (!line->empty() && !holdsComma(*line))) return line;
    refuse(ctx);
  }
}

// Only the first ten characters count: a comma after them is cut off with them.
std::optional<std::string> askReport(Context& ctx) {
  for (;;) {
    std::optional<std::string> line = ask(ctx, " Signal Report (RST): ");
    if (!line) return line;
    std::string report = line->substr(0, kLongestReport);
    if (!report.empty() && !holdsComma(report)) return report;
    refuse(ctx);
  }
}

// The line takes no more characters than the notes hold, and the row scrolls so that all of
// them stay in view.
std::optional<std::string> askNotes(Context& ctx) {
  std::optional<std::string> notes =
      ask(ctx, " NOTES (60 chars max): ", {.maxLength = kLongestNotes, .scrollsRow = true});
  if (notes) std::replace(notes->begin(), notes->end(), ',', ' ');
  return notes;
}

// A mode outside the table (CW-R, FSK-R, or none before the first IF answer) keeps the mode
// of the entry before, or leaves it empty on the first entry of the run.
std::string modeNameOf(std::optional<Mode> mode, const SessionTable& table) {
  for (const ModeName& name : kModeNames) {
    if (name.mode == mode) return std::string(name.name);
  }
  return table.count > 0 ? table.entries[static_cast<std::size_t>(table.count - 1)].mode
                         : std::string();
}

// The frequency as the panel's text has it: none before any answer, that of 0 Hz from the first
// answer until the first IF report.
std::string frequencyTextOf(const ProgramState& st) {
  if (const auto& status = st.reception.reports.status) return shownFrequency(status->hertz);
  return st.anyAnswerProcessed ? shownFrequency(0) : std::string();
}

}  // namespace

void enterLogEntry(Context& ctx, const KeyCode&) {
  SessionTable& table = ctx.state().sessionTable;
  // With every slot in use there is nowhere to put a contact: refused before anything is asked.
  if (table.count >= kSessionSlots) {
    refuse(ctx);
    return;
  }

  // Each question is asked only while none before it was left with Esc.
  std::optional<std::string> callsign = askCallsign(ctx);
  std::optional<std::string> report = callsign ? askReport(ctx) : std::nullopt;
  std::optional<std::string> notes = report ? askNotes(ctx) : std::nullopt;
  if (!notes) {
    clearPromptLine(ctx.screen());
    return;
  }
  LogEntry entry;
  entry.callsign = std::move(*callsign);
  entry.report = std::move(*report);
  entry.notes = std::move(*notes);

  // Taken as the last answer processed between the dialogue's steps left them.
  const ProgramState& st = ctx.state();
  entry.mode = modeNameOf(modeInUse(st), table);
  entry.frequency = frequencyTextOf(st);
  const LocalDateTime now = ctx.clocks().localDateTime();
  entry.date = dateText(now);
  entry.time = timeText(now);

  table.entries[static_cast<std::size_t>(table.count)] = std::move(entry);
  ++table.count;
  clearPromptLine(ctx.screen());
}

}  // namespace quorvan
