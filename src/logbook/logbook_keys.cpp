// Not built yet: the keys do nothing and send no half command.
#include "logbook/logbook_keys.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void enterLogEntry(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void showSessionLog(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void appendLogbook(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void displayLogbook(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
