// The FILE NOT FOUND and WRITE ERROR screens.
#include "display/file_error_screens.hpp"

#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/prompt_bar.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kFileNotFoundText = " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ";
constexpr std::string_view kWriteErrorText = " WRITE ERROR - PRESS ESC KEY TO RESUME ";

// The red line, two beeps, and keys until ESC; keys typed ahead never count.
void showUntilEscape(Context& ctx, std::string_view text) {
  Screen& s = ctx.screen();
  // The bar is blanked first because the two texts differ in length and neither fills the row.
  clearPromptBar(s);
  s.writeAt(kPromptBarRow, 1, 15, 4, text);
  ctx.beep(2);
  // The whole text is compared, not its first character, so a two-character extended key can't end
  // the wait.
  while (ctx.discardThenWaitKey().text != std::string(1, kEscape)) {
  }
}

}  // namespace

FileErrorScreen fileErrorScreenFor(const Failure& failure) {
  // The origin is tested before the code: a port failure carrying DeviceIoError would otherwise
  // bring up the WRITE ERROR screen.
  if (failure.origin() == FailureOrigin::SerialPort) return FileErrorScreen::None;
  switch (failure.code()) {
    case FailureCode::FileNotFound:
      return FileErrorScreen::FileNotFound;
    case FailureCode::DeviceIoError:
    case FailureCode::DiskFull:
    case FailureCode::DiskNotReady:
      return FileErrorScreen::WriteError;
    default:
      return FileErrorScreen::None;
  }
}

// The red line still stands on row 2 when this returns, whereas writeErrorScreen clears its own.
void fileNotFoundScreen(Context& ctx) {
  showUntilEscape(ctx, kFileNotFoundText);
}

void writeErrorScreen(Context& ctx) {
  showUntilEscape(ctx, kWriteErrorText);
  clearPromptBar(ctx.screen());
}

// On true the user has already pressed ESC and the caller only decides where to go on; on false
// nothing was drawn and the failure still has to be routed.
bool showFileErrorScreen(Context& ctx, const Failure& failure) {
  switch (fileErrorScreenFor(failure)) {
    case FileErrorScreen::FileNotFound:
      fileNotFoundScreen(ctx);
      return true;
    case FileErrorScreen::WriteError:
      writeErrorScreen(ctx);
      return true;
    case FileErrorScreen::None:
      break;
  }
  return false;
}

}  // namespace quorvan
