// Choosing the second meter and asking for its reading.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include <string_view>

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void selectMeter(Context& ctx, const KeyCode& key);
void readMeter(Context& ctx, const KeyCode& key);

// Steps of the answer processing: the S/PWR meter on every answer (its bar for an SM answer),
// and the selected meter's reading for an RM answer.
void showSMeter(Context& ctx, std::string_view answer);
void showMeterReading(Context& ctx, std::string_view answer);

}  // namespace quorvan
