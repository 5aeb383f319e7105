// What the panel says about the link beyond the radio's own fields: while the radio has been
// asked and has sent nothing for the answer time, the no-answer notice stands on the
// MainDisplay; it goes with the next character received. Never over a sub-screen or a listing
// (nor the memory-database screens, while received data is dropped): it comes back when the
// MainDisplay does.
#pragma once

namespace quorvan {

class Context;

// Installed as the Context's link notice: runs before every showing of the screen.
void keepLinkNotice(Context& ctx);

}  // namespace quorvan
