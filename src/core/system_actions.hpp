// The date and time on the panel (Alt-T) and a visit to the command shell (Alt-S), with the
// date and time texts that the logbook entry stamps its contacts with.
#pragma once

#include <string>

#include "core/key_code.hpp"
#include "platform/platform.hpp"

namespace quorvan {

class Context;

// Month, day and year as "MM-DD-YYYY": always 10 characters.
std::string dateText(const LocalDateTime& when);
// Hours (24-hour clock), minutes and seconds as "HH:MM:SS": always 8 characters.
std::string timeText(const LocalDateTime& when);

// Alt-T: the date and time stand over the maker's label for a moment, then the label is back.
void showDateTime(Context& ctx, const KeyCode& key);
// Alt-S: the user's shell on a cleared screen; the MainDisplay is drawn again when it ends.
void shellToSystem(Context& ctx, const KeyCode& key);

}  // namespace quorvan
