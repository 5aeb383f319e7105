// The memory-file editor.
#include "memdb/memory_editor.hpp"

#include <algorithm>
#include <string>

#include "context/context.hpp"
#include "context/line_input.hpp"
#include "display/prompt_bar.hpp"
#include "memdb/channel_map.hpp"
#include "memdb/memory_file.hpp"
#include "memdb/memory_file_dialogue.hpp"
#include "memdb/memory_loader.hpp"
#include "operations/memory_write.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kCreatePrompt =
    " ENTER MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?";
constexpr std::string_view kModifyPrompt =
    " MODIFY MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?";
constexpr std::string_view kLockoutPrompt = " MEMORY CHANNEL LOCKOUT     (0)   No    (1)   Yes   ?";
constexpr std::string_view kNotesPrompt = " NOTES (70 chars max):  ";
constexpr std::size_t kNotesLength = 70;
constexpr std::string_view kTemporarySuffix = ".tmp";

bool isDigit(const KeyCode& key) {
  return key.text.size() == 1 && key.text[0] >= '0' && key.text[0] <= '9';
}

// The frequency and mode dialogue of the memory write, on the PromptBar. A typed frequency
// that gives no usable digits (below 0.1 MHz, from 100 MHz, or nothing) is asked for again:
// the file only ever gets a frequency the user typed.
void askFrequencyAndMode(Context& ctx, MemoryChannelRecord& record) {
  KeyedInEntry entry;
  do {
    clearPromptBar(ctx.screen());
    entry = readKeyedInEntryForEditor(ctx);
  } while (!entry.frequencyTyped);
  record.frequency = "000" + entry.freqDigits + "0";
  record.mode = entry.modeDigit;
}

std::string askLockout(Context& ctx) {
  readyPromptBar(ctx.screen());
  ctx.beep(2);
  ctx.screen().write(kLockoutPrompt);
  for (;;) {
    const KeyCode key = ctx.discardThenWaitKey();
    if (key.text == "0" || key.text == "1") return key.text;
  }
}

std::string askNotes(Context& ctx) {
  readyPromptBar(ctx.screen());
  ctx.beep(2);
  ctx.screen().write(kNotesPrompt);
  std::string notes = readLine(ctx).substr(0, kNotesLength);
  // The notes are the last field of a comma-separated line.
  std::replace(notes.begin(), notes.end(), ',', ' ');
  return notes;
}

enum class ChannelAnswer { Channel, Save, Abort };

// The channel prompt and its keys: two digits (other keys between them are ignored), "S" or
// ESC.
ChannelAnswer askChannel(Context& ctx, std::string_view prompt, std::string& digits) {
  digits.clear();
  readyPromptBar(ctx.screen());
  ctx.beep(2);
  ctx.screen().write(prompt);
  ctx.beep(2);
  KeyCode key = ctx.discardThenWaitKey();
  for (;;) {
    if (key.text == "S" || key.text == "s") return ChannelAnswer::Save;
    if (key.text == std::string(1, kEscape)) return ChannelAnswer::Abort;
    if (isDigit(key)) {
      digits += key.text;
      if (digits.size() == 2) return ChannelAnswer::Channel;
    }
    key = ctx.waitKey();
  }
}

// The channel prompt again and again until "S" (the file is written) or ESC (it is not; the
// edits stay in the MemoryTable).
void editChannels(Context& ctx, std::string_view prompt) {
  std::string digits;
  for (;;) {
    switch (askChannel(ctx, prompt, digits)) {
      case ChannelAnswer::Save:
        writeMemoryFile(ctx);
        return;
      case ChannelAnswer::Abort:
        return;
      case ChannelAnswer::Channel:
        editChannel(ctx, digits);
        break;
    }
  }
}

}  // namespace

void createMemoryFile(Context& ctx) {
  ProgramState& st = ctx.state();
  selectMemoryFile(ctx);
  if (st.abortFlag) return;
  // After a load of a whole table CurrentEntry is one past its last entry.
  if (st.currentEntry >= 0 && st.currentEntry < kMemoryTableEntries) {
    showChannelEntry(ctx.screen(), st.memoryTable[static_cast<std::size_t>(st.currentEntry)]);
  }
  editChannels(ctx, kCreatePrompt);
}

void modifyMemoryFile(Context& ctx) {
  loadMemoryFile(ctx);
  if (ctx.state().abortFlag) return;
  editChannels(ctx, kModifyPrompt);
}

void editChannel(Context& ctx, std::string_view digits) {
  ProgramState& st = ctx.state();
  st.currentEntry = (digits[0] - '0') * 10 + (digits[1] - '0');
  MemoryChannelRecord& record = st.memoryTable[static_cast<std::size_t>(st.currentEntry)];
  record.channel = std::string(digits);
  clearPromptBar(ctx.screen());

  askFrequencyAndMode(ctx, record);
  record.split = "0";
  record.toneFlag = "0";
  record.toneNumber = "01";
  record.lockout = askLockout(ctx);
  record.notes = askNotes(ctx);

  showChannelEntry(ctx.screen(), record);
  clearPromptBar(ctx.screen());
}

void writeMemoryFile(Context& ctx) {
  ProgramState& st = ctx.state();
  st.routeErrorInForce = true;
  TextFiles& files = ctx.files();
  const std::string temporary = st.currentFileName + std::string(kTemporarySuffix);
  try {
    auto file = files.open(temporary, FileAccess::Write);
    file->write(memoryFileText(st.memoryTable));
    file->close();
    files.rename(temporary, st.currentFileName);
  } catch (...) {
    files.remove(temporary);
    throw;
  }
}

}  // namespace quorvan
