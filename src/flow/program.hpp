// The program's entry point on a given platform: runs start-up, the main loop and every restart
// until the user quits. Returns the process exit status. A signal that ends the program comes
// out as TerminationRequest, once the contacts not yet in the logbook file have been appended.
#pragma once

namespace quorvan {

class Platform;

int runProgram(Platform& platform);

}  // namespace quorvan
