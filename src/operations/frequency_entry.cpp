// Not built yet: the keys do nothing and send no half command.
#include "operations/frequency_entry.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void enterFrequency(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
