// Not built yet: identification answers change nothing on the panel.
#include "operations/model_identification.hpp"

namespace quorvan {

void showModelName(Context&, std::string_view) {}

}  // namespace quorvan
