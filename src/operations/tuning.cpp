// Tuning by step, the step size and the StepField, and the A=B copy.
#include "operations/tuning.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/basic_text.hpp"
#include "base/number_text.hpp"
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

// The command letters for the active VFO; the tuning keys use lower case.
std::string tuningLetters(const std::string& functionDigit) {
  if (functionDigit == "0") return "fa";
  if (functionDigit == "1") return "fb";
  return {};
}

// The frequency part of a tuning command. Counts of five to seven digits become the radio's
// 11 digits; shorter ones go out as they are ("fa9999;" below 100 kHz), which the radio
// refuses. A count of 100 MHz or more would turn into exponent form, so it is written out in
// full instead: no letters or decimal point ever reach the radio.
std::string tuningFrequencyText(float units) {
  const std::string text = numberText(units);
  const std::string digits = text.substr(1);
  const bool exponentForm = digits.find('E') != std::string::npos;
  if (exponentForm || (digits.size() >= 5 && digits.size() <= 7)) return elevenDigitHertz(units);
  return digits;
}

struct CopyRow {
  std::string_view functionDigit;
  std::string_view target;      // the frequency command for the other VFO
  std::string_view selectThen;  // the VFO that takes the mode
  std::string_view selectLast;  // the VFO selected when done
};

// From VFO A, VFO B is selected to take the mode and A selected again; from VFO B, A takes
// the mode and B stays selected.
constexpr auto kCopies = std::to_array<CopyRow>({
    {"0", "FB", "fr1;", "fr0;"},
    {"1", "FA", "fr0;", "fr1;"},
});

}  // namespace

float frequencyWithoutRit(const IfStatus& status) {
  const std::string& o = status.ritOffsetText;
  const std::string sign = charAt(o, 1);
  float offset = static_cast<float>(leadingNumber(charAt(o, 2) + charAt(o, 4) + charAt(o, 5))) * 10;
  const float base = status.freqValue * 10;
  if (status.ritDigit == "0") offset = 0;
  // With RIT on, the IF answer's frequency carries the offset: a "+" offset is taken off and
  // a "-" offset added back. Any other sign (a garbled answer) leaves the frequency as it is.
  if (sign == "+") return base - offset;
  if (sign == "-") return base + offset;
  return base;
}

std::string elevenDigitHertz(float units) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%010.0f", static_cast<double>(std::fabs(units)));
  return std::string(digits) + "0";
}

void tuneByStep(Context& ctx, const KeyCode&) {
  ProgramState& st = ctx.state();
  const std::string letters = tuningLetters(st.ifStatus.functionDigit);
  // In memory mode "up;"/"dn;" go to the radio unchanged and it steps by its own rules.
  if (letters.empty()) return;
  float units = frequencyWithoutRit(st.ifStatus) / 10;
  if (st.pendingCommand == "dn;") units -= st.tuningStep;
  if (st.pendingCommand == "up;") units += st.tuningStep;
  // Tuning below zero comes out as the same distance above it.
  units = std::fabs(units);
  st.pendingCommand = letters + tuningFrequencyText(units) + ";";
}

void increaseStep(Context& ctx, const KeyCode&) {
  float& step = ctx.state().tuningStep;
  for (std::size_t i = 0; i + 1 < kSteps.size(); ++i) {
    if (step == kSteps[i].step) {
      step = kSteps[i + 1].step;
      break;
    }
  }
  showStep(ctx);
}

void decreaseStep(Context& ctx, const KeyCode&) {
  float& step = ctx.state().tuningStep;
  for (std::size_t i = kSteps.size() - 1; i > 0; --i) {
    if (step == kSteps[i].step) {
      step = kSteps[i - 1].step;
      break;
    }
  }
  showStep(ctx);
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

void copyVfo(Context& ctx, const KeyCode&) {
  ProgramState& st = ctx.state();
  const IfStatus& status = st.ifStatus;
  const float units = frequencyWithoutRit(status) / 10;
  for (const CopyRow& row : kCopies) {
    if (status.functionDigit != row.functionDigit) continue;
    st.pendingCommand = std::string(row.target) + elevenDigitHertz(units) + ";" +
                        std::string(row.selectThen) + "md" + status.modeDigit + ";" +
                        std::string(row.selectLast);
    return;
  }
  // Memory mode, or no IF answer yet.
  st.pendingCommand.clear();
  ctx.beep(3);
}

}  // namespace quorvan
