// The model the radio names in its answer to the identification query (key Z), shown over the
// model part of the panel's maker label.
#pragma once

#include "protocol/radio_answer.hpp"

namespace quorvan {

class Context;

// A step of the answer processing: acts only for an ID answer.
void showModelName(Context& ctx, const RadioAnswer& answer);

}  // namespace quorvan
