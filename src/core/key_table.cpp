#include "core/key_table.hpp"

#include <array>

#include "core/context.hpp"
#include "core/key_actions.hpp"

namespace quorvan {

namespace {

constexpr Operation kLater = operationNotAvailable;

// Tested in this order; every key matches at most one entry.
constexpr std::array<KeyTableEntry, 43> kKeyTable = {{
    {scan::kF1, "", "fr", kLater},    // receive source
    {scan::kF2, "", "ft", kLater},    // transmit source
    {scan::kF3, "", "", kLater},      // memory channel
    {scan::kF4, "", "", kLater},      // mode
    {scan::kF5, "", "rt", kLater},    // RIT on/off
    {scan::kF6, "", "rd;", nullptr},  // RIT/XIT offset down
    {scan::kF7, "", "ru;", nullptr},  // RIT/XIT offset up
    {scan::kF8, "", "rc;", nullptr},  // RIT/XIT offset clear
    {scan::kF9, "", "sc", kLater},    // scan on/off
    {scan::kF10, "", "", transmitToggle},
    {0, "=", "", kLater},       // copy one VFO to the other
    {0, "Aa", "FA", kLater},    // VFO A frequency
    {0, "Bb", "FB", kLater},    // VFO B frequency
    {0, "Cc", "", kLater},      // memory write
    {0, "Dd", "", kLater},      // memory database
    {0, "Ff", "", kLater},      // filters
    {0, "Ii", "mx", kLater},    // AIP on/off
    {0, "Ll", "lk", kLater},    // frequency lock on/off
    {0, "Mm", "sm;", nullptr},  // S-meter read
    {0, "Pp", "", kLater},      // CW pitch
    {0, "Qq", "", quitProgram},
    {0, "Ss", "rm", kLater},    // select meter
    {0, "Rr", "", kLater},      // read meter
    {0, "T", "tn", kLater},     // tone up
    {0, "t", "tn", kLater},     // tone down
    {0, "Uu", "", kLater},      // memory database
    {0, "Vv", "vr;", nullptr},  // voice announcement
    {0, "Ww", "fs", kLater},    // fine step on/off
    {0, "Xx", "xt", kLater},    // XIT on/off
    {0, "Zz", "id;", nullptr},  // model identification
    {0, "!", "", resetProgram},
    {scan::kUp, "", "up;", kLater},     // tune up
    {scan::kDown, "", "dn;", kLater},   // tune down
    {scan::kLeft, "", "", kLater},      // smaller step
    {scan::kRight, "", "", kLater},     // larger step
    {scan::kPageDown, "", "", kLater},  // help page 2
    {scan::kPageUp, "", "", kLater},    // help page 1
    {scan::kAltT, "", "", kLater},      // date and time
    {scan::kAltS, "", "", kLater},      // shell
    {scan::kAltE, "", "", kLater},      // logbook entry
    {scan::kAltV, "", "", kLater},      // session log
    {scan::kAltA, "", "", kLater},      // append logbook
    {scan::kAltD, "", "", kLater},      // display logbook
}};

bool matches(const KeyTableEntry& entry, const KeyCode& key) {
  if (entry.scanCode != 0) return key.text.size() == 2 && key.scanCode() == entry.scanCode;
  return key.text.size() == 1 && entry.chars.find(key.text[0]) != std::string_view::npos;
}

}  // namespace

const KeyTableEntry* findKeyTableEntry(const KeyCode& key) {
  for (const KeyTableEntry& entry : kKeyTable) {
    if (matches(entry, key)) return &entry;
  }
  return nullptr;
}

void runKeyTableEntry(Context& ctx, const KeyCode& key) {
  const KeyTableEntry* entry = findKeyTableEntry(key);
  if (entry == nullptr) return;
  ctx.state().pendingCommand = std::string(entry->preset);
  if (entry->operation != nullptr) entry->operation(ctx, key);
}

}  // namespace quorvan
