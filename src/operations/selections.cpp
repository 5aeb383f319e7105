// Not built yet: the keys do nothing and send no half command.
#include "operations/selections.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void selectFunction(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void selectMemoryChannel(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void selectMode(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
