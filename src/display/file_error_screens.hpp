// The two file-error screens, FILE NOT FOUND and WRITE ERROR: a red line on the PromptBar (row
// 2), two beeps, and a wait for ESC. Which screen a failure leads to is decided by its code.
// Where the program goes on afterwards is the caller's: the memory database starts its load or
// its menu again, the failure routing of the main loop goes back to the MainDisplay.
#pragma once

namespace quorvan {

class Context;
class Failure;

enum class FileErrorScreen {
  None,          // not a file failure: routed otherwise
  FileNotFound,  // code 53
  WriteError,    // codes 57, 61 and 71: device I/O error, disk full, disk not ready
};

// The screen a failure leads to. Failures of the serial port lead to none: they have a screen
// of their own.
FileErrorScreen fileErrorScreenFor(const Failure& failure);

// " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME " until ESC is pressed.
void fileNotFoundScreen(Context& ctx);
// " WRITE ERROR - PRESS ESC KEY TO RESUME " until ESC is pressed; the PromptBar is cleared.
void writeErrorScreen(Context& ctx);
// The screen a failure leads to, if any; false when it leads to none.
bool showFileErrorScreen(Context& ctx, const Failure& failure);

}  // namespace quorvan
