// Everything the program remembers during one run, in one place. A restart builds a fresh one,
// so nothing survives from the run before.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "context/frequency_rows.hpp"
#include "context/link_watch.hpp"
#include "context/memory_table.hpp"
#include "context/session_table.hpp"
#include "context/status_in_use.hpp"
#include "protocol/answer_assembly.hpp"
#include "protocol/function_states.hpp"
#include "screen/screen.hpp"

namespace quorvan {

inline constexpr std::chrono::milliseconds kClientKeyNoticeFor{3000};
inline constexpr std::chrono::milliseconds kTransmitLimitNoticeFor{3000};
inline constexpr std::chrono::milliseconds kSharedBeyondNoticeFor{6000};

struct ProgramState {
  // Start-up
  char portChoice = 0;  // '1'..'4', the key answered at the port question

  // The radio link
  bool routeErrorInForce = false;  // set by the first received data
  // The panel pauses inside its answer handling (a meter's bar stands): no received data is
  // handled, and the clients' sets wait until it is over.
  bool inAnswerPause = false;
  Reception reception;
  std::string unassembled;  // characters taken from the port but not yet assembled
  // From the first answer processed until the first IF report, the panel's frequency text is
  // that of 0 Hz (" 0"); before any answer it is empty. A contact logged then keeps it.
  bool anyAnswerProcessed = false;
  ToneTaken toneTaken;       // the tone number the tone area last took
  KeyedInStatus keyedIn;     // what the memory write's keyed-in dialogue put over the IF report
  bool receiveHold = false;  // everything received is dropped
  LinkWatch linkWatch;       // asked but not answered
  std::vector<Cell> underLinkNotice;  // what a row-25 notice covers while it is shown
  std::string linkNoticeShown;        // the notice standing on row 25, or empty
  // When "RX;" was sent because a client of the shared port left the transmitter keyed; the
  // panel says so for kClientKeyNoticeFor.
  std::optional<std::chrono::steady_clock::time_point> clientKeyReleasedAt;
  // When "RX;" was sent because a keying reached the transmit time limit; the panel says so for
  // kTransmitLimitNoticeFor.
  std::optional<std::chrono::steady_clock::time_point> transmitLimitReachedAt;
  // While the shared ports can be reached from beyond this computer: the panel's word on it,
  // shown for kSharedBeyondNoticeFor from the MainDisplay's first showing in the run, and when
  // that was. Empty when the ports are this computer's alone.
  std::string sharedBeyondNotice;
  std::optional<std::chrono::steady_clock::time_point> sharedBeyondNoticeFrom;

  // Panel state kept by the operations
  FunctionStates functionStates;  // what the toggle keys send the opposite of
  float tuningStep = 1;           // in units of 10 Hz
  std::string stepLabel = "10   HZ";
  std::string selectedMeterCommand;  // "", "rm0;" .. "rm3;": the last meter chosen with S
  std::string modelName;             // the model last named by an identification answer
  FrequencyRows frequencyRows;       // what the radio last reported of each frequency row

  // Frequency entry, shared by the A/B keys, the memory write and the memory-file editor
  bool editorPromptMode = false;  // the dialogue prompts on row 2 of the memory-file editor

  // Memory database
  MemoryTable memoryTable{};
  std::string currentFileName;  // the memory file last accepted, with its ".str"
  bool abortFlag = false;       // ESC at the file-name confirmation
  int currentEntry = 0;         // the memory-table entry last used; after a load, one past it

  // Logbook
  SessionTable sessionTable{};
};

}  // namespace quorvan
