// Where the link notices stand on a terminal of 24 rows. They are painted on row 25 of the
// screen (link_notice), which nothing else uses; a terminal of 24 rows cannot show that row, so
// its picture carries whatever row 25 holds on the MainDisplay's spare row 14 instead. The
// screen itself keeps its 25-row layout: only the picture differs.
#pragma once

#include "screen/screen.hpp"

namespace quorvan {

// The picture a terminal of 24 rows shows of the screen (its rows 1-24): the run of row 25 from
// its first to its last cell that shows something, moved to the same columns of row 14. Where
// something stands on row 14 in those columns, the picture is the screen unchanged: nothing is
// covered. Given to the platform once, for every drawing.
Screen shortConsolePicture(const Screen& screen);

}  // namespace quorvan
