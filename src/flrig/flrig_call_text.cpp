/*
 * Turns a decoded XML-RPC call into one short line of text, recursing through nested arrays and
 * structs. The length limit is soft: it is tested before each further item is added, so a line can
 * end somewhat past it, and brackets opened are still closed. For calls that change the radio, the
 * method table decides what counts as a set, and a multicall is first split into its inner calls.
 */
#include "flrig/flrig_call_text.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "flrig/flrig_methods.hpp"

namespace quorvan::share {

namespace {

std::string doubleText(double value) {
  // NaN and infinity have no digits to trim; they show as an invalid value does.
  if (!std::isfinite(value)) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string shown = text;
  // Trailing zeros go, but one decimal stays: 14074000.0, 7.05.
  while (shown.size() > 2 && shown.back() == '0' && shown[shown.size() - 2] != '.') {
    shown.pop_back();
  }
  return shown;
}

// Declared ahead because arrays nest: appendItems and append call each other.
void append(std::string& out, const XmlRpcValue& value);

void appendItems(std::string& out, const std::vector<XmlRpcValue>& items) {
  for (std::size_t i = 0; i < items.size() && out.size() < kCallTextLength; ++i) {
    if (i > 0) out += ", ";
    append(out, items[i]);
  }
}

void append(std::string& out, const XmlRpcValue& value) {
  switch (value.type) {
    case XmlRpcValue::Type::Int:
    case XmlRpcValue::Type::Boolean:
      out += std::to_string(value.integer);
      return;
    case XmlRpcValue::Type::Double:
      out += doubleText(value.real);
      return;
    case XmlRpcValue::Type::String:
    case XmlRpcValue::Type::DateTime:
    case XmlRpcValue::Type::Base64:
      // Cut before it is added, so one huge string adds at most 120 characters.
      out += value.text.substr(0, kCallTextLength);
      return;
    case XmlRpcValue::Type::Array:
      out += '[';
      appendItems(out, value.items);
      out += ']';
      return;
    case XmlRpcValue::Type::Struct:
      out += '{';
      for (std::size_t i = 0; i < value.members.size() && out.size() < kCallTextLength; ++i) {
        if (i > 0) out += ", ";
        out += value.members[i].first + ": ";
        append(out, value.members[i].second);
      }
      out += '}';
      return;
    case XmlRpcValue::Type::Invalid:
      out += '?';
      return;
  }
}

// A method the table does not know counts as no set.
bool setsRadio(std::string_view method) {
  const FlrigMethod* row = flrigMethod(method);
  return row != nullptr && !row->sets.empty();
}

// A call inside a system.multicall: {methodName, params}.
MethodCall innerCall(const XmlRpcValue& value) {
  // A missing or wrongly typed member leaves its field empty instead of failing the whole list.
  MethodCall call;
  if (const XmlRpcValue* name = value.member("methodName");
      name != nullptr && name->type == XmlRpcValue::Type::String) {
    call.methodName = name->text;
  }
  if (const XmlRpcValue* params = value.member("params");
      params != nullptr && params->type == XmlRpcValue::Type::Array) {
    call.params = params->items;
  }
  return call;
}

}  // namespace

std::string callText(const MethodCall& call) {
  std::string out = call.methodName.substr(0, kCallTextLength);
  for (const XmlRpcValue& param : call.params) {
    if (out.size() >= kCallTextLength) break;
    out += ' ';
    append(out, param);
  }
  return out;
}

std::string setCallText(const MethodCall& call) {
  if (call.methodName != "system.multicall")
    return setsRadio(call.methodName) ? callText(call) : "";
  std::string out;
  // A multicall carries its calls as one array in the first parameter; without it there is nothing
  // to name.
  if (call.params.empty() || call.params.front().type != XmlRpcValue::Type::Array) return out;
  for (const XmlRpcValue& item : call.params.front().items) {
    if (out.size() >= kCallTextLength) break;
    const MethodCall inner = innerCall(item);
    // Skipped before the separator is written, so a read between two sets leaves no stray "; ". An
    // inner system.multicall is not unpacked again.
    if (!setsRadio(inner.methodName)) continue;
    if (!out.empty()) out += "; ";
    out += callText(inner);
  }
  return out;
}

}  // namespace quorvan::share
