// Not built yet: the keys do nothing and send no half command.
#include "operations/memory_write.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void writeMemory(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void stepTone(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
