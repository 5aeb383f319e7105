// The channel map of the memory-database screen: rows 4 to 23 with the numbers of channels 00
// to 99 in five columns, and beside each number the frequency and mode of that channel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "context/memory_table.hpp"
#include "screen/screen.hpp"

namespace quorvan {

// The channel numbers: "00" to "19" from column 1, then " 20 " to " 99 " from columns 16, 32,
// 47 and 62, in 14 on 0.
void drawChannelNumbers(Screen& screen);

// Where the entry of a channel field is written; none for an empty field or a channel number
// outside 0 to 99. The field counts by its number value, as the radio's digits are read.
std::optional<Position> channelMapPosition(std::string_view channelField);

// Nine characters of megahertz with five decimals from the 11-digit frequency field:
// "00000500000" gives "   .50000", "00007050000" "  7.05000", "00014195000" " 14.19500".
std::string channelMapFrequency(std::string_view frequencyField);

// "LSB", "USB", "CW ", "FM ", "AM ", "FSK" for the mode digits 1 to 6; three blanks for any
// other mode field, so that a damaged record still fills its place.
std::string channelMapMode(std::string_view modeField);

// ShowChannelEntry: frequency and a blank in 11 on 0, then the mode in 12 on 0, at the place
// of the record's channel; nothing for a record without a channel.
void showChannelEntry(Screen& screen, const MemoryChannelRecord& record);

}  // namespace quorvan
