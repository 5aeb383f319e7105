// Start-up: from nothing to the running main loop. Shows the IntroScreen with its port question,
// tests the chosen port, draws the MainDisplay, opens the port as the RadioLink, writes the start
// batch, installs the receive handler and enters the main loop. Also owns the PortErrorScreen.
#pragma once

namespace quorvan {

class Context;
class Failure;

// Never returns normally: ends in the main loop, or throws RestartRequest / QuitRequest.
[[noreturn]] void startProgram(Context& ctx);

// Shows the IntroScreen, waits for "1" to "4" and stores it as the port choice. "Q", "q", Esc
// and Ctrl-C clear the screen to 7 on 0 and throw QuitRequest.
void introScreen(Context& ctx);

// When the port failed: while the start-up opened it and wrote the start batch, or later, when
// a link that was up has dropped. The screen's first line says which.
enum class PortTroubleTime { StartingUp, Running };

// The dead end for port trouble: "C" throws RestartRequest, "Q" throws QuitRequest.
[[noreturn]] void portErrorScreen(Context& ctx, const Failure& failure, PortTroubleTime when);

}  // namespace quorvan
