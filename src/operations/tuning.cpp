// Not built yet: the keys do nothing and send no half command.
#include "operations/tuning.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void tuneByStep(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void increaseStep(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void decreaseStep(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void copyVfo(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
