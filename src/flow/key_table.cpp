#include "flow/key_table.hpp"

#include <array>

#include "context/context.hpp"
#include "display/help_pages.hpp"
#include "display/main_display.hpp"
#include "flow/key_actions.hpp"
#include "flow/shared_radio_clients.hpp"
#include "flow/system_actions.hpp"
#include "logbook/logbook_keys.hpp"
#include "memdb/memory_database.hpp"
#include "operations/filters_and_pitch.hpp"
#include "operations/frequency_entry.hpp"
#include "operations/function_toggles.hpp"
#include "operations/memory_write.hpp"
#include "operations/meter_keys.hpp"
#include "operations/selections.hpp"
#include "operations/tuning.hpp"

namespace quorvan {

namespace {

// A key whose action sends nothing of its own: a dialogue, a screen of its own or the end of
// the run.
template <void (*action)(Context&, const KeyCode&)>
std::string sendsNothing(Context& ctx, const KeyTableEntry&, const KeyCode& key) {
  action(ctx, key);
  return {};
}

// Page Down: help page 2; Page Up: help page 1 again.
std::string showHelpPage2Key(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  showHelpPage2(ctx.screen());
  return {};
}
std::string showHelpPage1Key(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  showHelpPage1(ctx.screen());
  return {};
}

// Tested in this order; every key matches at most one entry.
constexpr auto kKeyTable = std::to_array<KeyTableEntry>({
    {scan::kF1, "", "fr", selectFunction},  // receive source
    {scan::kF2, "", "ft", selectFunction},  // transmit source
    {scan::kF3, "", "", selectMemoryChannel},
    {scan::kF4, "", "", selectMode},
    {scan::kF5, "", "rt", toggleFunction},  // RIT
    {scan::kF6, "", "rd;", nullptr},        // RIT/XIT offset down
    {scan::kF7, "", "ru;", nullptr},        // RIT/XIT offset up
    {scan::kF8, "", "rc;", nullptr},        // RIT/XIT offset clear
    {scan::kF9, "", "sc", toggleFunction},  // scan
    {scan::kF10, "", "", transmitToggle},
    {0, "=", "", copyVfo},
    {0, "Aa", "FA", enterFrequency},
    {0, "Bb", "FB", enterFrequency},
    {0, "Cc", "", writeMemory},
    {0, "Dd", "", sendsNothing<openMemoryDatabase>},
    {0, "Ff", "", selectFilters},
    {0, "Ii", "mx", toggleFunction},  // AIP
    {0, "Ll", "lk", toggleFunction},  // frequency lock
    {0, "Mm", "sm;", nullptr},        // S-meter read
    {0, "Pp", "", selectCwPitch},
    {0, "Qq", "", sendsNothing<quitProgram>},
    {0, "Ss", "", selectMeter},
    {0, "Rr", "rm;", nullptr},  // the selected meter's reading
    {0, "T", "tn", stepTone},   // tone number up
    {0, "t", "tn", stepTone},   // tone number down
    {0, "Uu", "", sendsNothing<openMemoryDatabase>},
    {0, "Vv", "vr;", nullptr},        // voice announcement
    {0, "Ww", "fs", toggleFunction},  // fine step
    {0, "Xx", "xt", toggleFunction},  // XIT
    {0, "Zz", "id;", nullptr},        // model identification
    {0, "!", "", sendsNothing<resetProgram>},
    {scan::kUp, "", "up;", tuneByStep},
    {scan::kDown, "", "dn;", tuneByStep},
    {scan::kLeft, "", "", decreaseStep},
    {scan::kRight, "", "", increaseStep},
    {scan::kPageDown, "", "", showHelpPage2Key},
    {scan::kPageUp, "", "", showHelpPage1Key},
    {scan::kAltT, "", "", sendsNothing<showDateTime>},
    {scan::kAltS, "", "", sendsNothing<shellToSystem>},
    {scan::kAltE, "", "", sendsNothing<enterLogEntry>},
    {scan::kAltV, "", "", sendsNothing<showSessionLog>},
    {scan::kAltA, "", "", sendsNothing<appendLogbook>},
    {scan::kAltD, "", "", sendsNothing<displayLogbook>},
    {scan::kAltC, "", "", sendsNothing<showSharedRadioClients>},
});

bool matches(const KeyTableEntry& entry, const KeyCode& key) {
  if (entry.scanCode != 0) {
    // A character a terminal sends for Alt with a letter is that Alt key here, where no
    // character of its kind means anything.
    if (key.metaAltScan != 0) return key.metaAltScan == entry.scanCode;
    return key.text.size() == 2 && key.scanCode() == entry.scanCode;
  }
  return key.text.size() == 1 && entry.chars.find(key.text[0]) != std::string_view::npos;
}

// The entry for a key, or nullptr.
const KeyTableEntry* findKeyTableEntry(const KeyCode& key) {
  for (const KeyTableEntry& entry : kKeyTable) {
    if (matches(entry, key)) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string runKeyTableEntry(Context& ctx, const KeyCode& key) {
  const KeyTableEntry* entry = findKeyTableEntry(key);
  if (entry == nullptr) return {};
  if (entry->action == nullptr) return std::string(entry->preset);
  return entry->action(ctx, *entry, key);
}

}  // namespace quorvan
