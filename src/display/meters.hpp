// The two meters of the display window: the S/PWR meter (scale on rows 3 and 5, bar of blocks on
// row 4, read from SM answers) and the selectable second meter (SWR, COMP or ALC; scale on rows
// 6 and 7, a short-lived bar of dashes for each RM answer). The radio reports meter values only
// when asked: key M asks for the S/PWR reading, key R for the selected meter's.
#pragma once

#include <string_view>

#include "protocol/radio_answer.hpp"
#include "screen/screen.hpp"

namespace quorvan {

class Context;

// The second meter's scale for a meter of the radio's RM command: '1' SWR, '2' COMP, '3' ALC,
// '0' none. Each scale clears what the one before it in that order drew, as key S steps
// through them.
void showMeterScale(Screen& s, char meter);

// Steps of the answer processing: the S/PWR scale on every answer and its bar for an SM answer,
// and the selected meter's reading for an RM answer. Both bars hold the program for a moment,
// answers included, so that they can be read.
void showSMeter(Context& ctx, const RadioAnswer& answer);
void showMeterReading(Context& ctx, const RadioAnswer& answer);

}  // namespace quorvan
