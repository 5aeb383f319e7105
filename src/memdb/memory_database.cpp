// Not built yet: the keys do nothing and send no half command.
#include "memdb/memory_database.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void openMemoryDatabase(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}

}  // namespace quorvan
