/*
 * Builds command text for the radio and splits such text back into single commands. The small
 * builders give one command closed by ";", and the larger ones join several in the order the radio
 * has to carry them out. Filter widths and codes come from radio_facts. No state is kept: whatever
 * depends on the radio's present setting is passed in, as an IfReport or a starting offset.
 */
#include "protocol/radio_commands.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "protocol/radio_facts.hpp"

namespace quorvan {

namespace {

constexpr long kOffsetStepHz = 10;

// Any digit but '0' gives '0', memory's '2' included, so callers rule out a memory channel first.
char otherFunction(char functionDigit) {
  return functionDigit == '0' ? '1' : '0';
}

}  // namespace

std::string lowerCase(std::string command) {
  // The cast to unsigned char matters: tolower is undefined for a negative char.
  for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return command;
}

std::string selectCommand(char functionDigit) {
  return std::string("FR") + functionDigit + ";";
}

std::string transmitCommand(char functionDigit) {
  return std::string("FT") + functionDigit + ";";
}

std::string modeSetCommand(char modeDigit) {
  return std::string("MD") + modeDigit + ";";
}

std::string switchCommand(std::string_view code, bool on) {
  std::string text(code);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text + (on ? "1;" : "0;");
}

std::string filtersCommand(std::string_view codes) {
  return "FL" + std::string(codes) + ";";
}

std::string meterCommand(char meter) {
  return std::string("RM") + meter + ";";
}

std::string pitchCommand(int code) {
  char text[12];
  std::snprintf(text, sizeof text, "PT%02d;", code);
  return text;
}

std::vector<std::string> commandsOf(std::string_view text) {
  std::vector<std::string> commands;
  while (!text.empty()) {
    const auto end = text.find(';');
    std::string command(text.substr(0, end));
    for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!command.empty()) commands.push_back(std::move(command));
    // A last command without ";" is taken too, so "fa;;md2" gives FA and MD2. There the rest is
    // removed by its size, because npos + 1 wraps to 0 and the loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return commands;
}

// Compares exactly, so it expects a command as commandsOf gives it: upper case, no ";".
bool keysTransmitter(std::string_view command) {
  return command == "TX" || command == "TX0";
}

bool releasesTransmitter(std::string_view command) {
  return command == "RX" || command == "RX0";
}

bool movesOffset(std::string_view command) {
  return command == "RU" || command == "RD" || command == "RC";
}

std::string frequencyCommand(char vfoLetter, long long hertz) {
  // Eleven is a minimum width; 24 characters hold even the longest long long with its sign, the
  // ";" and the closing zero.
  char text[24];
  std::snprintf(text, sizeof text, "F%c%011lld;", vfoLetter, hertz);
  return text;
}

std::string filterCommand(char modeDigit, long passbandHz) {
  if (passbandHz < 0) return {};
  // For USB, 0 becomes 2700 Hz, its widest filter, and so "FL007007;".
  const long wanted = passbandHz == 0 ? normalPassbandOf(modeDigit) : passbandHz;
  return filtersCommand(filterCodesFor(wanted));
}

std::string modeCommand(char modeDigit, long passbandHz) {
  return modeSetCommand(modeDigit) + filterCommand(modeDigit, passbandHz);
}

std::optional<std::string> otherVfoModeCommand(const IfReport& status, char modeDigit,
                                               bool splitAfter) {
  if (status.function != RadioFunction::VfoA && status.function != RadioFunction::VfoB) {
    return std::nullopt;
  }
  const char inUse = codeOf(status.function);
  const char other = otherFunction(inUse);
  std::string text =
      selectCommand(other) + modeSetCommand(modeDigit) + "FL;IF;" + selectCommand(inUse);
  // Has to come last, after both selections, since each selection ends split.
  if (splitAfter || status.split) text += transmitCommand(other);
  return text;
}

std::optional<std::string> otherVfoModeQuery(const IfReport& status) {
  if (status.function != RadioFunction::VfoA && status.function != RadioFunction::VfoB) {
    return std::nullopt;
  }
  const char inUse = codeOf(status.function);
  const char other = otherFunction(inUse);
  // The same round trip without an MD command, so the other VFO's mode is read but not changed.
  std::string text = selectCommand(other) + "FL;IF;" + selectCommand(inUse);
  if (status.split) text += transmitCommand(other);
  return text;
}

std::string offsetCommand(long fromHz, long toHz) {
  if (fromHz == toHz) return {};
  const long steps = std::labs(toHz - fromHz) / kOffsetStepHz;
  const long fromZero = std::labs(toHz) / kOffsetStepHz;
  std::string text;
  long start = fromHz;
  // RC costs one command itself, hence the 1. From 200 to 30 Hz, 17 steps down lose to RC and 3
  // steps up; on a tie the steps win. A target of 0 takes RC alone, as no steps remain.
  if (toHz == 0 || 1 + fromZero < steps) {
    text = "RC;";
    start = 0;
  }
  const std::string step = toHz > start ? "RU;" : "RD;";
  for (long n = std::labs(toHz - start) / kOffsetStepHz; n > 0; --n) text += step;
  return text;
}

std::string memoryChannelCommand(int channel) {
  char text[12];
  std::snprintf(text, sizeof text, "MC %02d;", channel);
  return text;
}

std::string toneNumberCommand(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "TN%02d;", number);
  return text;
}

std::string memoryReadCommand(int channel) {
  char text[12];
  // The fixed 0 asks for the channel's receive part.
  std::snprintf(text, sizeof text, "MR0 %02d;", channel);
  return text;
}

}  // namespace quorvan
