// The logbook file keys.
#include "logbook/logbook_keys.hpp"

#include "logbook/logbook_file.hpp"

namespace quorvan {

void appendLogbook(Context& ctx, const KeyCode&) {
  appendSessionToLogbook(ctx);
}
void displayLogbook(Context& ctx, const KeyCode&) {
  listLogbookFile(ctx);
}

}  // namespace quorvan
