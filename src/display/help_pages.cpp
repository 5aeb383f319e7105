// Not built yet: the keys do nothing and send no half command.
#include "display/help_pages.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void showHelpPage2Key(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void showHelpPage1Key(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
