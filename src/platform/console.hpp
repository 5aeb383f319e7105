// The console: where the program's 25x80 screen is shown, and its bell.
#pragma once

#include "screen/screen.hpp"

namespace quorvan {

class Console {
 public:
  virtual ~Console() = default;

  // Shows the screen on the console (only what changed since the last call is sent).
  virtual void present(const Screen& screen) = 0;
  // What a console of 24 rows shows of the 25-row screen, whose rows 1-24 it shows: the screen
  // with what its row 25 carries moved to a place on rows 1-24. The program gives it once, and
  // the console makes its picture with it at every drawing, for its size at that moment. A
  // console that always has 25 rows ignores it.
  using ShortConsolePicture = Screen (*)(const Screen& screen);
  virtual void setShortConsolePicture(ShortConsolePicture picture) { static_cast<void>(picture); }
  // Sounds the console bell once.
  virtual void beep() = 0;
};

}  // namespace quorvan
