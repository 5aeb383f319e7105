// Tuning by step, the step size and the StepField, and the A=B copy.
#include "operations/tuning.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "context/context.hpp"

namespace quorvan {

namespace {

struct StepRow {
  float step;  // in units of 10 Hz
  std::string_view label;
};

// Smallest first; each row is ten times the one before.
constexpr auto kSteps = std::to_array<StepRow>({
    {1, "10   HZ"},
    {10, "100  HZ"},
    {100, "1   KHZ"},
    {1000, "10  KHZ"},
    {10000, "100 KHZ"},
    {100000, "1   MHZ"},
});

constexpr int kStepRow = 6;
constexpr int kStepCol = 27;

// The command letters for the VFO in use; none on a memory channel. The tuning keys use lower
// case.
std::string_view tuningLetters(RadioFunction function) {
  if (function == RadioFunction::VfoA) return "fa";
  if (function == RadioFunction::VfoB) return "fb";
  return {};
}

// The frequency part of a tuning command. Counts of five to seven digits become the radio's
// 11 digits; shorter ones go out as they are ("fa9999;" below 100 kHz), which the radio
// refuses. A count of 100 MHz or more is written out in the radio's 11 digits too: no letters or
// decimal point ever reach the radio.
std::string tuningFrequencyText(long long units) {
  const std::string digits = std::to_string(units);
  if (digits.size() >= 5) return elevenDigitHertz(units);
  return digits;
}

struct CopyRow {
  RadioFunction inUse;
  std::string_view target;      // the frequency command for the other VFO
  std::string_view selectThen;  // the VFO that takes the mode
  std::string_view selectLast;  // the VFO selected when done
};

// From VFO A, VFO B is selected to take the mode and A selected again; from VFO B, A takes
// the mode and B stays selected.
constexpr auto kCopies = std::to_array<CopyRow>({
    {RadioFunction::VfoA, "FB", "fr1;", "fr0;"},
    {RadioFunction::VfoB, "FA", "fr0;", "fr1;"},
});

}  // namespace

long long frequencyWithoutRit(const IfReport& status) {
  // The frequency and the offset as the panel shows them: from the 10 MHz to the 10 Hz digit.
  const long long base = shownUnitsOf(status.hertz) * 10LL;
  if (!status.rit) return base;
  const long long offset = std::labs(status.offsetHz) / 10 * 10;
  // With RIT on, the IF answer's frequency carries the offset: a "+" offset is taken off and
  // a "-" offset added back.
  return status.offsetNegative ? base + offset : base - offset;
}

std::string elevenDigitHertz(long long units) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%010lld", std::llabs(units));
  return std::string(digits) + "0";
}

std::string tuneByStep(Context& ctx, const KeyTableEntry& entry, const KeyCode&) {
  const ProgramState& st = ctx.state();
  const std::optional<IfReport>& status = st.reception.reports.status;
  // In memory mode (and before any IF answer) "up;"/"dn;" go to the radio unchanged and it
  // steps by its own rules.
  if (!status) return std::string(entry.preset);
  const std::string_view letters = tuningLetters(status->function);
  if (letters.empty()) return std::string(entry.preset);
  long long units = frequencyWithoutRit(*status) / 10;
  const auto step = static_cast<long long>(st.tuningStep);
  if (entry.preset == "dn;") units -= step;
  if (entry.preset == "up;") units += step;
  // Tuning below zero comes out as the same distance above it.
  units = std::llabs(units);
  return std::string(letters) + tuningFrequencyText(units) + ";";
}

std::string increaseStep(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  float& step = ctx.state().tuningStep;
  for (std::size_t i = 0; i + 1 < kSteps.size(); ++i) {
    if (step == kSteps[i].step) {
      step = kSteps[i + 1].step;
      break;
    }
  }
  showStep(ctx);
  return {};
}

std::string decreaseStep(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  float& step = ctx.state().tuningStep;
  for (std::size_t i = kSteps.size() - 1; i > 0; --i) {
    if (step == kSteps[i].step) {
      step = kSteps[i - 1].step;
      break;
    }
  }
  showStep(ctx);
  return {};
}

void showStep(Context& ctx) {
  ProgramState& st = ctx.state();
  Screen& s = ctx.screen();
  s.writeAt(kStepRow, kStepCol, 0, 0, "       ");
  for (auto row = kSteps.rbegin(); row != kSteps.rend(); ++row) {
    if (st.tuningStep == row->step) {
      st.stepLabel = std::string(row->label);
      break;
    }
  }
  s.writeAt(kStepRow, kStepCol, 7, 0, st.stepLabel);
}

std::string copyVfo(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  const ProgramState& st = ctx.state();
  const std::optional<IfReport>& status = st.reception.reports.status;
  for (const CopyRow& row : kCopies) {
    if (!status || status->function != row.inUse) continue;
    // The mode as the memory write's keyed-in dialogue may have left it.
    const char mode = codeOf(*modeInUse(st));
    return std::string(row.target) + elevenDigitHertz(frequencyWithoutRit(*status) / 10) + ";" +
           std::string(row.selectThen) + "md" + mode + ";" + std::string(row.selectLast);
  }
  // Memory mode, or no IF answer yet.
  ctx.beep(3);
  return {};
}

}  // namespace quorvan
