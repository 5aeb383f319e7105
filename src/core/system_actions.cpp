// Not built yet: the keys do nothing and send no half command.
#include "core/system_actions.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void showDateTime(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void shellToSystem(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
