// Not built yet: the keys do nothing and send no half command.
#include "display/toggle_indicators.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void toggleFunction(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
