// The XML-RPC messages of the flrig port: the reading of a methodCall (its methodName and its
// params, of the types XML-RPC has), and the methodResponse and fault texts in exactly the form
// flrig writes them, line ends and tab included. The XML is read with tinyxml2 in the calling
// thread: one bounded body at a time, no document type, no entities beyond XML's own five and
// character references, a nesting limit. Pure: no I/O.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flrig/xmlrpc_value.hpp"

namespace quorvan::share {

struct MethodCall {
  std::string methodName;  // empty when the body is not a methodCall that names one
  std::vector<XmlRpcValue> params;
};

// Arrays and structs nested deeper than this make the call unreadable.
inline constexpr int kMaxValueDepth = 16;

// The call a request body holds. A body that is not a well-formed methodCall gives a call with
// no name, which is answered as flrig answers one: ": unknown method name".
MethodCall readMethodCall(std::string_view body);

// flrig's answer bodies.
std::string methodResponseText(const XmlRpcValue& value);
std::string faultResponseText(int code, std::string_view text);

}  // namespace quorvan::share
