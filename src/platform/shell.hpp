// The user's interactive command shell, to which the program hands the terminal.
#pragma once

namespace quorvan {

class Shell {
 public:
  virtual ~Shell() = default;

  // Hands the terminal to the shell and returns when it ends. Throws Failure when no shell can
  // be started.
  virtual void run() = 0;
};

}  // namespace quorvan
