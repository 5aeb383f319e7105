// The handlers of flrig's rig.* and main.* methods, one function each, for the method table.
// Each is called with its argument already checked against its row (present, of its type); it
// reads the radio's current reports and gives the outcome. Pure.
#pragma once

#include "share/flrig_methods.hpp"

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

// Reads.
FlrigOutcome getInfo(const MethodCall&, const Seen&);
FlrigOutcome getUpdate(const MethodCall&, const Seen&);
FlrigOutcome getVfo(const MethodCall&, const Seen&);
FlrigOutcome getVfoA(const MethodCall&, const Seen&);
FlrigOutcome getVfoB(const MethodCall&, const Seen&);
FlrigOutcome getAB(const MethodCall&, const Seen&);
FlrigOutcome getMode(const MethodCall&, const Seen&);
FlrigOutcome getModeA(const MethodCall&, const Seen&);
FlrigOutcome getModeB(const MethodCall&, const Seen&);
FlrigOutcome getSideband(const MethodCall&, const Seen&);
FlrigOutcome getBw(const MethodCall&, const Seen&);
FlrigOutcome getPtt(const MethodCall&, const Seen&);
FlrigOutcome getSplit(const MethodCall&, const Seen&);
FlrigOutcome getSmeter(const MethodCall&, const Seen&);
FlrigOutcome getDbm(const MethodCall&, const Seen&);
FlrigOutcome getSunits(const MethodCall&, const Seen&);
FlrigOutcome getPwrmeter(const MethodCall&, const Seen&);
FlrigOutcome getSwrmeter(const MethodCall&, const Seen&);

// Frequencies.
FlrigOutcome setVfo(const MethodCall&, const Seen&);
FlrigOutcome setVerifyVfo(const MethodCall&, const Seen&);
FlrigOutcome setFrequency(const MethodCall&, const Seen&);
FlrigOutcome setVerifyFrequency(const MethodCall&, const Seen&);
FlrigOutcome setVfoA(const MethodCall&, const Seen&);
FlrigOutcome setVfoB(const MethodCall&, const Seen&);
FlrigOutcome setVerifyVfoA(const MethodCall&, const Seen&);
FlrigOutcome setVerifyVfoB(const MethodCall&, const Seen&);
FlrigOutcome modVfoA(const MethodCall&, const Seen&);
FlrigOutcome modVfoB(const MethodCall&, const Seen&);

// Modes and filters.
FlrigOutcome setMode(const MethodCall&, const Seen&);
FlrigOutcome setModeA(const MethodCall&, const Seen&);
FlrigOutcome setModeB(const MethodCall&, const Seen&);
FlrigOutcome setVerifyMode(const MethodCall&, const Seen&);
FlrigOutcome setVerifyModeA(const MethodCall&, const Seen&);
FlrigOutcome setVerifyModeB(const MethodCall&, const Seen&);
FlrigOutcome setBandwidth(const MethodCall&, const Seen&);
FlrigOutcome setVerifyBandwidth(const MethodCall&, const Seen&);
FlrigOutcome setBw(const MethodCall&, const Seen&);

// VFOs, split, transmit.
FlrigOutcome setAB(const MethodCall&, const Seen&);
FlrigOutcome setSplit(const MethodCall&, const Seen&);
FlrigOutcome setVerifySplit(const MethodCall&, const Seen&);
FlrigOutcome setPtt(const MethodCall&, const Seen&);
FlrigOutcome setVerifyPtt(const MethodCall&, const Seen&);
FlrigOutcome vfoA2B(const MethodCall&, const Seen&);
FlrigOutcome freqA2B(const MethodCall&, const Seen&);
FlrigOutcome modeA2B(const MethodCall&, const Seen&);

// Raw CAT text.
FlrigOutcome catString(const MethodCall&, const Seen&);
FlrigOutcome catPriority(const MethodCall&, const Seen&);

}  // namespace quorvan::share::flrig
