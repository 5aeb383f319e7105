// The running program: the platform it runs on, the screen grid, and the state of the run. Every
// step of the program gets the Context, which hands it the platform's services. It also holds the
// program's one wait (waitForInput, and takeWhatCame before it): every wait for a key and every
// pause is a loop over it, and it is the only place where the radio's letters are sent, received
// radio data is handled, the transmitter's guard acts and the clients of the shared radio ports
// are served. Writing to the radio only posts a letter to the outbox; nothing waits inside a
// write.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "base/key_code.hpp"
#include "context/client_service.hpp"
#include "context/program_state.hpp"
#include "context/radio_outbox.hpp"
#include "context/transmit_guard.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace quorvan {

class Context {
 public:
  explicit Context(Platform& platform) : platform_(platform) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The machine's services that the program's steps use themselves. The console and the waits
  // are the Context's own: the steps show the grid and wait through it.
  SerialPort& serial() { return platform_.serial(); }
  TextFiles& files() { return platform_.files(); }
  // None when the program does not share the radio.
  ClientLinks* clients() { return platform_.clients(); }
  Clocks& clocks() { return platform_.clocks(); }
  Shell& shell() { return platform_.shell(); }
  // The keys typed, for a step that reads them itself between its waits (the line input).
  KeyInput& keys() { return platform_.keys(); }

  Screen& screen() { return screen_; }
  ProgramState& state() { return state_; }

  // The data-arrival handler of the radio link: it runs at the one wait whenever radio
  // data is waiting. The start-up installs it once the link is open; closing the port for the
  // port error screen removes it.
  using RadioDataHandler = void (*)(Context&);
  void installRadioDataHandler(RadioDataHandler handler) { radioDataHandler_ = handler; }
  // The letters not yet sent are dropped (those of the client service fail as the link's).
  void removeRadioDataHandler();
  // Whether the radio link is up (its handler installed).
  bool radioLinkOpen() const { return radioDataHandler_ != nullptr; }
  // Runs before every showing of the screen while the link is up, so that what it paints about
  // the link (the no-answer notice) is on the screen and goes when it no longer holds.
  using LinkNotice = void (*)(Context&);
  void installLinkNotice(LinkNotice notice) { linkNotice_ = notice; }

  // The service for the station's other programs, served at the one wait; none when the radio
  // is not shared.
  void installClientService(ClientService* service) { clientService_ = service; }
  // The receive handler's word that an answer is complete (see ClientService).
  void answerCompleted(std::string_view text, const RadioAnswer& answer);
  // The run is about to end, before the radio port is closed (see ClientService): what they
  // write then is sent before this returns.
  void runEnding();
  // The guard on the transmitter, served at the one wait, in the pauses inside the answer
  // handling too, whether or not the radio is shared.
  void installTransmitGuard(TransmitGuard* guard) { transmitGuard_ = guard; }
  // Who uses the shared radio at this moment (see ClientService); none when it is not shared.
  std::optional<SharedRadioUse> sharedRadioUse();

  // A full-screen sub-screen under which the program goes on as under the MainDisplay: the
  // radio's answers are handled and painted into the grid unseen, and the clients are served
  // as always. It is painted afresh, into a grid of its own, before every showing, and shown in
  // place of the grid until it is taken away (with an empty function).
  using LiveSubScreen = std::function<void(Screen&)>;
  void showInPlaceOfGrid(LiveSubScreen paint) { liveSubScreen_ = std::move(paint); }

  // Writes text to the radio unchanged, with no line end: it is posted to the outbox and goes
  // to the port at once when the port takes it, else at the one wait. A failure of the port is
  // rethrown as a Failure marked as the serial port's, here or at the wait that meets it.
  void writeRadio(std::string_view text);
  // A letter of the client service's own: sent as the panel's are, and the service hears what
  // became of it (ClientService::letterDone); nothing is thrown.
  void postRadio(Letter letter);
  // Sends every letter posted, waiting for the port but taking nothing else meanwhile: for the
  // start of the link and the end of a run, where nothing else may come between.
  void drainRadio();
  // Takes everything the radio has sent (empty when nothing is waiting). A failure of the port,
  // a link that hung up or dropped among them, is rethrown as the serial port's.
  std::string readRadio();
  // The radio was asked and has sent nothing for the answer time (LinkWatch).
  bool radioSilent() { return state_.linkWatch.silent(platform_.clocks().now()); }

  // What has come, taken in order before every wait: the outbox's letters that the port takes,
  // the received radio data (unless `radio` is false), the transmitter's guard, the clients.
  void takeWhatCame(bool radio);
  // Runs the receive handler when radio data is waiting.
  void serviceRadio();
  // The one wait. Blocks until one of the named sources, or a client, has something waiting,
  // or until the time given, a client's deadline or the transmitter guard's has come (none of
  // them: only input ends the wait); while letters wait for the port, until it is looked at
  // again, and keys wait too.
  void waitForInput(WaitFor what, std::optional<std::chrono::steady_clock::time_point> until);

  // The next key already typed, or none; received data is handled first.
  std::optional<KeyCode> keyIfAny();
  // Throws away every key typed ahead.
  void discardKeys();
  // Waits for a key; a key typed ahead is taken.
  KeyCode waitKey();
  // Throws away the keys typed ahead, then waits for a key.
  KeyCode discardThenWaitKey();

  // A counting pause: received data is handled meanwhile.
  void pause(std::chrono::milliseconds length);
  // A pause inside the answer handling: no received data is handled meanwhile, and the clients
  // are served as ClientService::serve() says of the pause.
  void pauseWithoutReceiving(std::chrono::milliseconds length);

  // Sounds the bell the given number of times.
  void beep(int times = 1);

  // Shows the grid on the console. Done before every wait.
  void present();

 private:
  WaitFor radioWait() const;
  // Sends what the port takes; the panel's failure met, if any, is thrown when `rethrow`.
  void sendRadio(bool rethrow);
  void letterDone(const Letter& letter, const Failure* failure);
  void serviceClients();
  void serviceTransmitGuard();
  // When the notice of a moment on the panel goes, while it stands.
  std::optional<std::chrono::steady_clock::time_point> noticeDeadline() const;
  // When the radio's answer time runs out, if it was asked and the link is up.
  std::optional<std::chrono::steady_clock::time_point> radioSilenceDeadline() const;
  // The time from now to the moment given, in whole milliseconds rounded up; 0 once it passed.
  std::chrono::milliseconds timeUntil(std::chrono::steady_clock::time_point moment);
  // When the transmitter's guard must be served next, if it is installed.
  std::optional<std::chrono::steady_clock::time_point> transmitGuardDeadline();
  std::size_t radioWaiting();

  Platform& platform_;
  RadioDataHandler radioDataHandler_ = nullptr;
  LinkNotice linkNotice_ = nullptr;
  ClientService* clientService_ = nullptr;
  TransmitGuard* transmitGuard_ = nullptr;
  RadioOutbox outbox_;
  // A failure of the panel's letter met where it could not be thrown (sending the service's).
  std::optional<Failure> panelFailure_;
  LiveSubScreen liveSubScreen_;
  Screen screen_;
  ProgramState state_;
};

}  // namespace quorvan
