// The console, kept in memory: the screen the program showed last, the bell's count, and the
// console's rows (25 at first; on 24 the program's short picture is shown, as a terminal of 24
// rows shows it).
#pragma once

#include <functional>

#include "platform/console.hpp"
#include "support/fake_machine.hpp"

namespace quorvan::testing {

class FakeConsole : public Console {
 public:
  explicit FakeConsole(FakeMachine& machine) : machine_(machine) {}

  // --- the test's side ---
  // The screen as the program last presented it, as the console shows it: on a console of 24
  // rows the program's short picture of it, with nothing on row 25.
  Screen shownScreen() const;
  // The console's rows from now on; like a terminal that is resized, the console shows the last
  // screen again at its new size.
  void setRows(int rows);
  int beeps() const;
  // Each screen as the program presents it, on the program's thread.
  std::function<void(const Screen&)> onPresent;

  // --- the program's side ---
  void present(const Screen& screen) override;
  void setShortConsolePicture(ShortConsolePicture picture) override;
  void beep() override;

 private:
  FakeMachine& machine_;
  Screen shown_;
  int rows_ = Screen::kRows;
  ShortConsolePicture shortPicture_ = nullptr;
  int beeps_ = 0;
};

}  // namespace quorvan::testing
