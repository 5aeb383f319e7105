// A call of flrig's XML-RPC clients in a few words, for the list of the shared radio's
// clients: its method and its arguments as the client gave them ("rig.set_vfoA 14074000.0",
// "rig.set_mode USB"). Pure.
#pragma once

#include <cstddef>
#include <string>

#include "flrig/xmlrpc_calls.hpp"

namespace quorvan::share {

// The text stops growing once it is past this length (a call may carry 64 KiB).
inline constexpr std::size_t kCallTextLength = 120;

// The method's name, then each argument after a blank: numbers as digits (a double with at
// least one decimal), strings bare, arrays in brackets and structs in braces.
std::string callText(const MethodCall& call);

// The call when it asks to change the radio (a method that sends the radio a set, or a
// system.multicall holding such calls, which are named alone, joined by "; "); empty otherwise.
std::string setCallText(const MethodCall& call);

}  // namespace quorvan::share
