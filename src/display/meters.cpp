// Not built yet: the keys do nothing and send no half command.
#include "display/meters.hpp"

#include "core/key_actions.hpp"

namespace quorvan {

void selectMeter(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void readMeter(Context& ctx, const KeyCode& key) {
  operationNotAvailable(ctx, key);
}
void showSMeter(Context&, std::string_view) {}
void showMeterReading(Context&, std::string_view) {}

}  // namespace quorvan
