#include "link/row_queries.hpp"

#include <optional>
#include <string>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "protocol/if_report.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan {

void askForRowsNotKnown(Context& ctx) {
  ProgramState& state = ctx.state();
  FrequencyRows& known = state.frequencyRows;
  if (known.asked) return;
  const std::optional<IfReport>& report = state.reception.reports.status;
  if (!report) return;
  known.asked = true;

  const auto unknown = [&](std::size_t row) {
    return codeOf(report->function) != static_cast<char>('0' + row) && !known.rows[row].shown;
  };
  std::string memoryQuery;
  if (unknown(FrequencyRows::kMemory)) {
    memoryQuery = memoryReadCommand(report->channel % 100);
  }
  std::string vfoQueries;
  if (unknown(FrequencyRows::kVfoA)) vfoQueries += "FA;";
  if (unknown(FrequencyRows::kVfoB)) vfoQueries += "FB;";
  // An MR answer's tone number stands in the tone area until the next answer is processed: the
  // memory read goes first, and an answer asked for after it brings the IF report's back.
  if (!memoryQuery.empty() && vfoQueries.empty()) vfoQueries = "IF;";
  const std::string queries = memoryQuery + vfoQueries;
  if (queries.empty()) return;
  try {
    ctx.writeRadio(queries);
  } catch (const Failure&) {
    // The main loop's next write meets the same fault and shows it.
  }
}

}  // namespace quorvan
