/*
 * Files a completed answer by the type it was read as; other types leave all three reports
 * unchanged.
 */
#include "protocol/radio_reports.hpp"

namespace quorvan {

void RadioReports::take(const RadioAnswer& answer) {
  if (const auto* r = std::get_if<IfReport>(&answer)) status = *r;
  if (const auto* r = std::get_if<FilterReport>(&answer)) filters = *r;
  if (const auto* r = std::get_if<PitchReport>(&answer)) pitch = *r;
}

}  // namespace quorvan
