// The memory-database menu.
#include "memdb/memory_database.hpp"

#include <array>
#include <string_view>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/file_error_screens.hpp"
#include "display/main_display.hpp"
#include "display/return_to_main_display.hpp"
#include "memdb/memory_editor.hpp"
#include "memdb/memory_loader.hpp"

namespace quorvan {

namespace {

constexpr int kFirstMenuRow = 14;
constexpr int kLastMenuRow = 24;
constexpr int kItemColumn = 28;

struct MenuItem {
  char key;
  int row;
  std::string_view text;
  void (*run)(Context&);
};

void returnToRadio(Context&) {}

constexpr auto kMenuItems = std::to_array<MenuItem>({
    {'1', 18, "(1) Load Memory File", loadMemoryFile},
    {'2', 19, "(2) Create Memory File", createMemoryFile},
    {'3', 20, "(3) Modify Memory File", modifyMemoryFile},
    {'4', 21, "(4) Return", returnToRadio},
});

// Rows 14 to 24 black under the frozen MainDisplay, and the four items.
void drawMenu(Screen& s) {
  for (int row = kFirstMenuRow; row <= kLastMenuRow; ++row) s.writeAt(row, 1, 0, 0, kBlankLine);
  for (const MenuItem& item : kMenuItems) s.writeAt(item.row, kItemColumn, 7, 0, item.text);
  s.writeAt(25, 1, 7, 0, kBlankLine.substr(0, 59));
}

// Waits for "1" to "4"; every other key is ignored.
const MenuItem& chosenItem(Context& ctx) {
  for (;;) {
    const KeyCode key = ctx.waitKey();
    for (const MenuItem& item : kMenuItems) {
      if (key.text == std::string(1, item.key)) return item;
    }
  }
}

// One pass of the menu, from its first step to the end of the chosen item.
void runMenu(Context& ctx) {
  ProgramState& st = ctx.state();
  Screen& s = ctx.screen();
  st.abortFlag = false;
  st.receiveHold = true;
  drawMenu(s);
  const MenuItem& item = chosenItem(ctx);
  for (const MenuItem& shown : kMenuItems) s.writeAt(shown.row, 1, 0, 0, kBlankLine);
  s.setColours(7, 0);
  item.run(ctx);
}

// The menu again after each file failure, once its screen has been answered with ESC.
void runMenuUntilDone(Context& ctx) {
  for (;;) {
    try {
      runMenu(ctx);
      return;
    } catch (const Failure& failure) {
      if (!showFileErrorScreen(ctx, failure)) throw;
    }
  }
}

}  // namespace

void openMemoryDatabase(Context& ctx, const KeyCode&) {
  try {
    runMenuUntilDone(ctx);
  } catch (const Failure&) {
    leaveMemoryDatabase(ctx);
    throw;
  }
  leaveMemoryDatabase(ctx);
}

void leaveMemoryDatabase(Context& ctx) {
  ctx.state().receiveHold = false;
  returnToMainDisplay(ctx.screen(), ctx.state());
}

}  // namespace quorvan
