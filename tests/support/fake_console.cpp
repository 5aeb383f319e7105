/*
 * Stores the last presented screen whole and works out the short view only when asked, so
 * setRows() or a new picture function changes what is shown without another present().
 */
#include "support/fake_console.hpp"

#include <string>

namespace quorvan::testing {

using Lock = FakeMachine::Lock;

Screen FakeConsole::shownScreen() const {
  Lock lock(machine_.mutex);
  if (rows_ >= Screen::kRows) return shown_;
  Screen picture = shortPicture_ != nullptr ? shortPicture_(shown_) : shown_;
  picture.writeAt(Screen::kRows, 1, 7, 0, std::string(Screen::kCols, ' '));
  return picture;
}

void FakeConsole::setRows(int rows) {
  Lock lock(machine_.mutex);
  rows_ = rows;
}

int FakeConsole::beeps() const {
  Lock lock(machine_.mutex);
  return beeps_;
}

void FakeConsole::present(const Screen& screen) {
  {
    Lock lock(machine_.mutex);
    shown_ = screen;
  }
  // Called after the lock is released, so the callback can itself call shownScreen() or beeps(),
  // which take it.
  if (onPresent) onPresent(screen);
}

void FakeConsole::setShortConsolePicture(ShortConsolePicture picture) {
  Lock lock(machine_.mutex);
  shortPicture_ = picture;
}

void FakeConsole::beep() {
  Lock lock(machine_.mutex);
  ++beeps_;
}

}  // namespace quorvan::testing
