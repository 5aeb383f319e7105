// Not built yet: the keys do nothing and send no half command.
#include "operations/filters_and_pitch.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void selectFilters(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void selectCwPitch(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void showFiltersAndPitch(Context&) {}

}  // namespace quorvan
