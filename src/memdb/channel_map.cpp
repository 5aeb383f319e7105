// The channel map of the memory-database screen.
#include "memdb/channel_map.hpp"

#include <array>

#include "base/basic_text.hpp"

namespace quorvan {

namespace {

constexpr int kFirstMapRow = 4;
constexpr int kChannelsPerColumn = 20;
constexpr std::size_t kFrequencyWidth = 9;

struct MapColumn {
  int numberColumn;  // where the channel numbers of this column are written
  int entryColumn;   // where a channel's frequency and mode are written
};

// One entry per group of twenty channels, 00-19 first.
constexpr auto kMapColumns = std::to_array<MapColumn>({
    {1, 3},
    {16, 19},
    {32, 35},
    {47, 50},
    {62, 65},
});

constexpr auto kModeTexts = std::to_array<const char*>({"LSB", "USB", "CW ", "FM ", "AM ", "FSK"});

// The number value of a field: leading blanks, a sign and the digits that follow.
long numberValue(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  const bool negative = !field.empty() && field.front() == '-';
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) field.remove_prefix(1);
  const long value = leadingNumber(field);
  return negative ? -value : value;
}

std::string twoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

void drawChannelNumbers(Screen& screen) {
  screen.setColours(14, 0);
  for (std::size_t group = 0; group < kMapColumns.size(); ++group) {
    for (int i = 0; i < kChannelsPerColumn; ++i) {
      const int channel = static_cast<int>(group) * kChannelsPerColumn + i;
      // The first column has bare digits; the others the number form, a blank on each side.
      const std::string number = group == 0 ? twoDigits(channel) : " " + twoDigits(channel) + " ";
      screen.moveTo(kFirstMapRow + i, kMapColumns[group].numberColumn);
      screen.write(number);
    }
  }
}

std::optional<Position> channelMapPosition(std::string_view channelField) {
  if (channelField.empty()) return std::nullopt;
  const long channel = numberValue(channelField);
  if (channel < 0 || channel >= static_cast<long>(kMapColumns.size()) * kChannelsPerColumn) {
    return std::nullopt;
  }
  const auto group = static_cast<std::size_t>(channel / kChannelsPerColumn);
  return Position{kFirstMapRow + static_cast<int>(channel % kChannelsPerColumn),
                  kMapColumns[group].entryColumn};
}

std::string channelMapFrequency(std::string_view f) {
  std::string text;
  if (fieldAt(f, 1, 5) == "00000") {
    text = "   ." + fieldAt(f, 6, 5);
  } else if (fieldAt(f, 1, 4) == "0000") {
    text = "  " + charAt(f, 5) + "." + fieldAt(f, 6, 5);
  } else {
    text = " " + fieldAt(f, 4, 2) + "." + fieldAt(f, 6, 5);
  }
  // A short field still covers the whole place, so nothing of an earlier entry shows through.
  text.resize(kFrequencyWidth, ' ');
  return text;
}

std::string channelMapMode(std::string_view modeField) {
  if (modeField.size() == 1 && modeField[0] >= '1' && modeField[0] <= '6') {
    return kModeTexts[static_cast<std::size_t>(modeField[0] - '1')];
  }
  return "   ";
}

void showChannelEntry(Screen& screen, const MemoryChannelRecord& record) {
  const auto place = channelMapPosition(record.channel);
  if (!place) return;
  screen.writeAt(place->row, place->col, 11, 0, channelMapFrequency(record.frequency) + " ");
  screen.setColours(12, 0);
  screen.write(channelMapMode(record.mode));
}

}  // namespace quorvan
