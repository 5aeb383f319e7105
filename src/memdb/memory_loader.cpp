// Loading a memory file into the radio.
#include "memdb/memory_loader.hpp"

#include <string>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/file_error_screens.hpp"
#include "display/prompt_bar.hpp"
#include "memdb/channel_map.hpp"
#include "memdb/memory_file.hpp"
#include "memdb/memory_file_dialogue.hpp"
#include "protocol/memory_write_command.hpp"

namespace quorvan {

namespace {

constexpr int kFileStateColumn = 58;
constexpr int kSkippedColumn = 31;
constexpr std::string_view kResumePrompt = " PRESS ANY KEY TO RESUME ";
constexpr std::string_view kReceiveOnVfoA = "fr0;";

// Reads the records in file order into entries 0 upward, in place of whatever the table held,
// and writes each into the radio as it is read. A record that would not make a well-formed
// memory write (a damaged or hand-edited line) is kept in the table but not sent: an overlong
// field would tie up the slow link for as long as it takes to send. A file holds the channels
// 00 to 99: lines past the hundredth are no channel's and are not read, so that the count of
// records not sent is out of the channels loaded (a file of random bytes gives at most 100).
// Returns how many records were not sent.
int sendRecords(Context& ctx, TextFile& file) {
  ProgramState& st = ctx.state();
  st.memoryTable = MemoryTable{};
  st.currentEntry = 0;
  int skipped = 0;
  while (st.currentEntry < kChannelsPerFile) {
    const auto line = file.readLine();
    if (!line) break;
    MemoryChannelRecord& record = st.memoryTable[static_cast<std::size_t>(st.currentEntry)];
    record = readRecordLine(*line);
    if (makesWellFormedMemoryWrite(record)) {
      ctx.writeRadio(memoryWriteCommand(record));
    } else {
      ++skipped;
    }
    showChannelEntry(ctx.screen(), record);
    ++st.currentEntry;
  }
  return skipped;
}

// " 1 RECORD SKIPPED ", " 12 RECORDS SKIPPED ": between the resume prompt and the file state.
std::string skippedText(int skipped) {
  return " " + std::to_string(skipped) + (skipped == 1 ? " RECORD" : " RECORDS") + " SKIPPED ";
}

void loadChosenFile(Context& ctx) {
  Screen& s = ctx.screen();
  ProgramState& st = ctx.state();
  const std::string& name = st.currentFileName;

  auto file = ctx.files().open(name, FileAccess::Read);
  s.writeAt(kPromptBarRow, kFileStateColumn, 15, 4, " " + name + " : OPENED ");
  const int skipped = sendRecords(ctx, *file);
  file->close();
  s.writeAt(kPromptBarRow, kFileStateColumn, 15, 4, " " + name + " : CLOSED ");
  if (skipped > 0) s.writeAt(kPromptBarRow, kSkippedColumn, 15, 4, skippedText(skipped));

  s.moveTo(kPromptBarRow, 1);
  s.setColours(15, 4);
  ctx.beep(2);
  s.write(kResumePrompt);
  ctx.waitKey();
  clearPromptBar(s);
  ctx.writeRadio(kReceiveOnVfoA);
}

}  // namespace

void loadMemoryFile(Context& ctx) {
  for (;;) {
    selectMemoryFile(ctx);
    if (ctx.state().abortFlag) return;
    ctx.state().routeErrorInForce = true;
    try {
      loadChosenFile(ctx);
      return;
    } catch (const Failure& failure) {
      if (fileErrorScreenFor(failure) != FileErrorScreen::FileNotFound) throw;
      fileNotFoundScreen(ctx);
    }
  }
}

}  // namespace quorvan
