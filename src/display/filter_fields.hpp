// The filter and CW pitch fields of the panel, painted from the radio's FL and PT answers.
#pragma once

namespace quorvan {

class Context;

// A step of the answer processing: the two filter fields and the CW pitch field as reported.
void showFiltersAndPitch(Context& ctx);

}  // namespace quorvan
