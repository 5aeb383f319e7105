// The radio's latest word on what the panel shows between answers: its IF report, its filters and
// its CW pitch, each as the last believed answer under its head reported it, none before the
// first. Every other answer counts only while it is the one just completed.
#pragma once

#include <optional>

#include "protocol/radio_answer.hpp"

namespace quorvan {

struct RadioReports {
  std::optional<IfReport> status;
  std::optional<FilterReport> filters;
  std::optional<PitchReport> pitch;

  // A completed answer, read: an IF, FL or PT answer replaces what was known under its head.
  void take(const RadioAnswer& answer);
};

}  // namespace quorvan
