// The handlers of flrig's rig.* and main.* methods, one function for each row of the method
// table: a row's methods on VFO A and VFO B and its "verify" forms are told apart by the call's
// variant. Each is called with its argument already checked against its row (present, of its
// type); it reads the radio's current reports and gives the outcome. Pure.
#pragma once

#include "flrig/flrig_methods.hpp"

namespace quorvan::share::flrig {

using Seen = FlrigCallContext;

// Answers that need no report.
FlrigOutcome getVersion(const MethodCall&, const Seen&);
FlrigOutcome getXcvr(const MethodCall&, const Seen&);
FlrigOutcome getModes(const MethodCall&, const Seen&);
FlrigOutcome getBws(const MethodCall&, const Seen&);
FlrigOutcome getNotch(const MethodCall&, const Seen&);
FlrigOutcome getPower(const MethodCall&, const Seen&);
FlrigOutcome getVolume(const MethodCall&, const Seen&);
FlrigOutcome getRfGain(const MethodCall&, const Seen&);
FlrigOutcome getMicGain(const MethodCall&, const Seen&);
FlrigOutcome getCwWpm(const MethodCall&, const Seen&);
FlrigOutcome zeroInt(const MethodCall&, const Seen&);
// A control the radio does not have, or an action it cannot take: flrig's empty answer.
FlrigOutcome nothing(const MethodCall&, const Seen&);
// rig.set_BW, rig.set_verify_BW and rig.set_verify_bw fail on every call in flrig 1.4.
FlrigOutcome alwaysTypeError(const MethodCall&, const Seen&);

// Reads; the frequency, mode and bandwidth of the VFO in use, or of VFO A or B.
FlrigOutcome getInfo(const MethodCall&, const Seen&);
FlrigOutcome getUpdate(const MethodCall&, const Seen&);
FlrigOutcome getVfo(const MethodCall&, const Seen&);
FlrigOutcome getAB(const MethodCall&, const Seen&);
FlrigOutcome getMode(const MethodCall&, const Seen&);
FlrigOutcome getSideband(const MethodCall&, const Seen&);
FlrigOutcome getBw(const MethodCall&, const Seen&);
FlrigOutcome getPtt(const MethodCall&, const Seen&);
FlrigOutcome getSplit(const MethodCall&, const Seen&);
FlrigOutcome getSmeter(const MethodCall&, const Seen&);
FlrigOutcome getDbm(const MethodCall&, const Seen&);
FlrigOutcome getSunits(const MethodCall&, const Seen&);
FlrigOutcome getPwrmeter(const MethodCall&, const Seen&);
FlrigOutcome getSwrmeter(const MethodCall&, const Seen&);

// Frequencies: the VFO in use, or VFO A or B; set_frequency answers 1 where set_vfo answers
// nothing.
FlrigOutcome setVfo(const MethodCall&, const Seen&);
FlrigOutcome setFrequency(const MethodCall&, const Seen&);
FlrigOutcome modVfo(const MethodCall&, const Seen&);

// Modes and filters.
FlrigOutcome setMode(const MethodCall&, const Seen&);
FlrigOutcome setBandwidth(const MethodCall&, const Seen&);
FlrigOutcome setBw(const MethodCall&, const Seen&);

// VFOs, split, transmit.
FlrigOutcome setAB(const MethodCall&, const Seen&);
FlrigOutcome setSplit(const MethodCall&, const Seen&);
FlrigOutcome setPtt(const MethodCall&, const Seen&);
FlrigOutcome vfoA2B(const MethodCall&, const Seen&);
FlrigOutcome freqA2B(const MethodCall&, const Seen&);
FlrigOutcome modeA2B(const MethodCall&, const Seen&);

// Raw CAT text.
FlrigOutcome catString(const MethodCall&, const Seen&);
FlrigOutcome catPriority(const MethodCall&, const Seen&);

}  // namespace quorvan::share::flrig
