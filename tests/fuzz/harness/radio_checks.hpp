// The promises about what the program sends the radio and about the MainDisplay, shared by the
// targets that run the program.
#pragma once

#include <string_view>

#include "context/program_state.hpp"
#include "screen/screen.hpp"

namespace quorvan::fuzz {

// Every write is one or more whole commands: two letters, parameters without ";", then ";".
// Nothing is sent without its ";". The one command without letters is the bare ";" that ends
// a memory-channel selection.
void checkRadioWrite(std::string_view text);

// The program's own question for the frequency rows not in use, asked once a run after the first
// IF report: the current channel's contents ("MR0" and its two digits) and the frequency of each
// VFO not in use ("FA;", "FB;"), in this order; a lone channel read is followed by "IF;".
bool isRowQuestion(std::string_view text);

// The frame of the MainDisplay stands: the grey border of the panel (rows 1, 9 and 11 across,
// columns 1-3 and 78-80 of the rows between) and the blue title bar on row 12. Checked whenever
// the main loop waits for a key, so that no way back from a sub-screen leaves one standing.
void checkMainDisplayFrame(const Screen& screen);

// Cells the radio's answers may change on the MainDisplay: the panel's black window (rows 2-8,
// columns 4-77), the model name in the label (row 10, columns 49-56) and the PromptLine (row 13).
bool answersMayPaint(int row, int col);

// Every cell that differs between the two screens is one that answers may paint.
void checkOnlyPanelFieldsChanged(const Screen& before, const Screen& after);

// Every report kept holds only values the radio's layouts have (or none has come under its head):
// whatever the line brought, nothing else is believed.
void checkKeptReportsHoldTheRadiosValues(const RadioReports& reports);

// Every frequency kept from the radio is on its dial, 30 kHz to 30 MHz, or the 0 Hz of an empty
// memory channel: no digit changed on the line gives the panel or the shared port a frequency
// the radio cannot be on. Stated with its own numbers, not the program's rules.
void checkKeptFrequenciesAreOnTheDial(const ProgramState& state);

}  // namespace quorvan::fuzz
