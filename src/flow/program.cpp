#include "flow/program.hpp"

#include <utility>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/contacts_on_leaving.hpp"
#include "flow/start_program.hpp"
#include "flrig/flrig.hpp"
#include "hub/hub.hpp"
#include "link/link_notice.hpp"
#include "link/notice_placement.hpp"
#include "rigctl/rigctl.hpp"

namespace quorvan {

int runProgram(Platform& platform, SharingChoices choices, std::chrono::seconds transmitLimit) {
  // The protocols of the shared radio ports, one line each.
  share::RigctlProtocol rigctl;
  share::FlrigProtocol flrig(choices.xmlrpcCatString);
  std::vector<share::ServedProtocol> protocols = {
      {kRigctlPort, &rigctl},
      {kFlrigPort, &flrig},
  };
  return runProgram(platform, std::move(protocols), choices.beyondThisComputer, transmitLimit);
}

int runProgram(Platform& platform, std::vector<share::ServedProtocol> protocols,
               const std::vector<std::string>& beyondThisComputer,
               std::chrono::seconds transmitLimit) {
  const std::string exposed = sharedBeyondNotice(beyondThisComputer);
  // On a terminal of 24 rows, what row 25 carries is shown higher up.
  platform.console().setShortConsolePicture(shortConsolePicture);
  // The station's other programs keep their requests across restarts: none is dropped.
  share::ClientSessions clients(platform.clients(), std::move(protocols));
  // A restart leaves the radio keyed: the count of a keying goes on across it.
  share::TransmitLimit limit(transmitLimit);
  // Every start, and every restart, begins with a fresh context: nothing of the run before
  // survives in it.
  for (;;) {
    Context ctx(platform);
    ctx.state().sharedBeyondNotice = exposed;
    // The station's other programs are served from the first step of every run.
    share::RadioHub hub(ctx, clients);
    ctx.installClientService(&hub);
    ctx.installTransmitGuard(&limit);
    try {
      startProgram(ctx);
    } catch (const RestartRequest&) {
      continue;
    } catch (const QuitRequest&) {
      return 0;
    } catch (TerminationRequest& request) {
      // What the program keyed, for a client or the panel, is ended while the port is open; a
      // second signal meanwhile must not keep the contacts from the logbook.
      try {
        ctx.runEnding();
      } catch (const TerminationRequest&) {
      }
      appendContactsBeforeTheEnd(ctx, request);
      throw;
    }
  }
}

}  // namespace quorvan
