// The memory write: the dump and keyed-in dialogues, the memory-write command and its erase
// form; and the tone number keys.
#include "operations/memory_write.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "base/basic_text.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "operations/frequency_entry.hpp"
#include "operations/status_digits.hpp"
#include "protocol/memory_write_command.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kChoicePrompt = "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?";
constexpr std::string_view kTonePrompt = " Store displayed PL Tone  (Y)es  (N)o  ?";
constexpr std::string_view kToneNeedsSplit = " Split must be on to store tone ";
constexpr std::string_view kFrequencyPrompt = "ENTER FREQUENCY (use one decimal pt) :";
constexpr std::string_view kModePrompt =
    "MODE:  (1) LSB   (2) USB   (3) CW   (4) FM   (5) AM   (6) FSK  ?";
constexpr std::string_view kEraseFrequency = "00000000000";

// The fields of one memory-write command as they go into it.
struct MemoryWrite {
  std::string split;
  std::string channel;
  std::string freqDigits;
  std::string mode;
  std::string toneFlag;
  std::string toneDigits;
};

// The memory-write command (24 characters) for the given 11 digits of Hz; the lock-out is
// always "0" here.
std::string memoryWriteCommand(const MemoryWrite& w, std::string_view hertz) {
  return memoryWriteCommand(MemoryChannelRecord{.split = w.split,
                                                .channel = w.channel,
                                                .frequency = std::string(hertz),
                                                .mode = w.mode,
                                                .lockout = "0",
                                                .toneFlag = w.toneFlag,
                                                .toneNumber = w.toneDigits,
                                                .notes = {}});
}

// With split off the radio first gets the channel with frequency zero, then its contents.
std::string leaveMemoryWrite(Context& ctx, const MemoryWrite& w) {
  clearPromptLine(ctx.screen());
  std::string command = memoryWriteCommand(w, "000" + w.freqDigits + "0");
  if (w.split == "0") command = memoryWriteCommand(w, kEraseFrequency) + command;
  return command;
}

bool isEscape(const KeyCode& key) {
  return key.text == std::string(1, kEscape);
}

// The keyed-in frequency and mode. Outside the memory-file editor Esc at either question leaves
// it: none is returned and nothing of it has been taken. The typed values stand over the radio's
// report once both are known, until the next answer.
std::optional<KeyedInEntry> keyedInFrequencyAndMode(Context& ctx) {
  Screen& s = ctx.screen();
  ProgramState& st = ctx.state();
  const int row = frequencyPromptRow(st);
  const bool escapeLeaves = !st.editorPromptMode;

  s.moveTo(row, 2);
  s.setColours(15, 3);
  ctx.beep();
  s.write(kFrequencyPrompt);
  const std::optional<std::string> unitsText =
      escapeLeaves ? readFrequencyTextOrEscape(ctx) : readFrequencyText(ctx);
  if (!unitsText) return std::nullopt;

  KeyedInEntry entry;
  entry.freqDigits = sevenFrequencyDigits(*unitsText);
  entry.frequencyTyped = !entry.freqDigits.empty();

  clearFrequencyPromptRow(ctx);
  s.moveTo(row, 2);
  s.setColours(15, 3);
  ctx.beep(2);
  s.write(kModePrompt);
  for (;;) {
    const KeyCode key = ctx.waitKey();
    if (escapeLeaves && isEscape(key)) return std::nullopt;
    if (key.firstCode() >= '1' && key.firstCode() <= '6') {
      entry.modeDigit = key.text;
      break;
    }
  }
  // An unusable entry keeps the frequency last reported by the radio.
  if (entry.frequencyTyped) st.keyedIn.frequencyUnits = std::stol(entry.freqDigits);
  entry.freqDigits = frequencyDigits(st);
  st.keyedIn.mode = static_cast<Mode>(entry.modeDigit[0]);
  return entry;
}

// Esc at the tone question leaves the memory write.
std::string dumpActiveVfo(Context& ctx) {
  Screen& s = ctx.screen();
  s.writeAt(kPromptRow, 1, 15, 3, kBlankLine);
  s.writeAt(kPromptRow, 2, 15, 3, kTonePrompt);
  std::string toneFlag;
  for (;;) {
    const KeyCode key = ctx.waitKey();
    if (isEscape(key)) {
      clearPromptLine(s);
      return {};
    }
    if (key.text == "Y" || key.text == "y") toneFlag = "1";
    if (key.text == "N" || key.text == "n") toneFlag = "0";
    if (toneFlag.empty()) continue;
    // The radio stores a tone only in a split channel. The question stays open.
    if (splitDigit(ctx.state()) == "0" && toneFlag == "1") {
      s.moveTo(kPromptRow, 46);
      ctx.beep(2);
      s.setColours(15, 4);
      s.write(kToneNeedsSplit);
      toneFlag.clear();
      continue;
    }
    break;
  }
  const ProgramState& st = ctx.state();
  return leaveMemoryWrite(ctx, {splitDigit(st), channelDigits(st), frequencyDigits(st),
                                modeDigit(st), toneFlag, toneDigits(st)});
}

std::string storeKeyedInFrequency(Context& ctx) {
  clearPromptLine(ctx.screen());
  const std::optional<KeyedInEntry> entry = keyedInFrequencyAndMode(ctx);
  if (!entry) {
    clearPromptLine(ctx.screen());
    return {};
  }
  // A keyed-in frequency is always stored as a simplex channel.
  ProgramState& st = ctx.state();
  st.keyedIn.simplex = true;
  // The typed values are taken from the dialogue itself: an answer arriving meanwhile gives the
  // radio's back. Channel and tone number are the radio's.
  return leaveMemoryWrite(
      ctx, {"0", channelDigits(st), entry->freqDigits, entry->modeDigit, "0", toneDigits(st)});
}

}  // namespace

std::string writeMemory(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  for (;;) {
    ctx.screen().writeAt(kPromptRow, 2, 15, 3, kChoicePrompt);
    const KeyCode key = ctx.waitKey();
    if (key.text == "D" || key.text == "d") return dumpActiveVfo(ctx);
    if (key.text == "K" || key.text == "k") return storeKeyedInFrequency(ctx);
    if (isEscape(key)) {
      clearPromptLine(ctx.screen());
      return {};
    }
  }
}

KeyedInEntry readKeyedInEntryForEditor(Context& ctx) {
  ProgramState& st = ctx.state();
  st.editorPromptMode = true;
  // The editor's questions take no Esc: there is always an entry.
  const KeyedInEntry entry = *keyedInFrequencyAndMode(ctx);
  clearFrequencyPromptRow(ctx);
  st.editorPromptMode = false;
  return entry;
}

std::string stepTone(Context& ctx, const KeyTableEntry&, const KeyCode& key) {
  const ProgramState& st = ctx.state();
  float n = static_cast<float>(st.toneTaken.number.value_or(0));
  if (key.text == "T") {
    if (n > 37) n = 0;
    n = n + 1;
  } else {
    if (n < 2) n = 39;
    n = n - 1;
  }
  return lowerCase(toneNumberCommand(static_cast<int>(n))) + "if;";
}

}  // namespace quorvan
