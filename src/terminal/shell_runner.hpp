// Running the user's interactive command shell on the terminal and waiting for it to end. The
// child gets the default signal dispositions back; the parent ignores the keyboard's interrupt
// and quit signals while it waits, and takes the terminal's foreground back afterwards.
#pragma once

#include <string>

namespace quorvan {

// The shell to run: shellVariable ($SHELL) when it is an absolute path of an executable file,
// else /bin/sh.
std::string chooseShell(const char* shellVariable);

// Runs the shell with no command and returns when it exits. Throws Failure(FailureCode::Other)
// with the reason when it cannot be started.
void runInteractiveShell(const std::string& shell);

}  // namespace quorvan
