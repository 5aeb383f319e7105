#include "flow/shared_radio_clients.hpp"

#include "context/context.hpp"
#include "display/client_list.hpp"
#include "display/return_to_main_display.hpp"

namespace quorvan {

void showSharedRadioClients(Context& ctx, const KeyCode&) {
  // The list stands in front of the panel, which goes on following the radio behind it; a
  // failure that ends the wait (a lost link) takes it away with it.
  struct Shown {
    Context& ctx;
    ~Shown() { ctx.showInPlaceOfGrid({}); }
  } shown{ctx};
  ctx.showInPlaceOfGrid([&ctx](Screen& s) { paintClientList(s, ctx.sharedRadioUse()); });
  ctx.beep(2);
  ctx.discardThenWaitKey();
  ctx.showInPlaceOfGrid({});
  returnToMainDisplay(ctx.screen(), ctx.state());
}

}  // namespace quorvan
