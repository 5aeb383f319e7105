// Not built yet: the logbook file keys do nothing and send no half command.
#include "logbook/logbook_keys.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void appendLogbook(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void displayLogbook(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
