/*
 * Builds, searches and prints trees of XmlRpcValue. The makers set the type and the one field it
 * uses and leave the rest at their defaults, so the defaulted comparison, which looks at every
 * field, finds equal values equal. For printing, xmlRpcValueText() starts an empty string and
 * append() walks the tree depth first, adding each value to it and passing text and member names
 * through xmlEscaped().
 */
#include "flrig/xmlrpc_value.hpp"

#include <algorithm>
#include <cstdio>

namespace quorvan::share {

XmlRpcValue XmlRpcValue::ofInt(int value) {
  XmlRpcValue v;
  v.type = Type::Int;
  v.integer = value;
  return v;
}

XmlRpcValue XmlRpcValue::ofBoolean(bool value) {
  XmlRpcValue v;
  v.type = Type::Boolean;
  v.integer = value ? 1 : 0;
  return v;
}

XmlRpcValue XmlRpcValue::ofString(std::string value) {
  XmlRpcValue v;
  // The type is String by default, so only the text needs setting.
  v.text = std::move(value);
  return v;
}

XmlRpcValue XmlRpcValue::ofDouble(double value) {
  XmlRpcValue v;
  v.type = Type::Double;
  v.real = value;
  return v;
}

XmlRpcValue XmlRpcValue::ofArray(std::vector<XmlRpcValue> items) {
  XmlRpcValue v;
  v.type = Type::Array;
  v.items = std::move(items);
  return v;
}

XmlRpcValue XmlRpcValue::ofStruct(std::vector<std::pair<std::string, XmlRpcValue>> members) {
  XmlRpcValue v;
  v.type = Type::Struct;
  v.members = std::move(members);
  return v;
}

XmlRpcValue XmlRpcValue::invalid() {
  XmlRpcValue v;
  v.type = Type::Invalid;
  return v;
}

// Searches from the front, so with duplicate names the first one wins. A value built as another
// type has no members and gives null. The pointer goes into this value's own vector: it must not
// be used after the value is gone or its members have changed.
const XmlRpcValue* XmlRpcValue::member(std::string_view name) const {
  for (const auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

// Each character is looked at once, so the ampersand of an entity just written is not escaped
// again: "a&b" becomes "a&amp;b". Other bytes, those of UTF-8 sequences included, pass unchanged.
std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

void append(std::string& out, const XmlRpcValue& v) {
  using Type = XmlRpcValue::Type;
  char number[64];
  switch (v.type) {
    case Type::Int:
      std::snprintf(number, sizeof number, "%d", v.integer);
      out += "<value><i4>";
      out += number;
      out += "</i4></value>";
      return;
    case Type::Boolean:
      out += v.integer != 0 ? "<value><boolean>1</boolean></value>"
                            : "<value><boolean>0</boolean></value>";
      return;
    case Type::String:
      out += "<value>" + xmlEscaped(v.text) + "</value>";
      return;
    case Type::Double:
      std::snprintf(number, sizeof number, "%f", v.real);
      out += "<value><double>";
      out += number;
      out += "</double></value>";
      return;
    case Type::DateTime:
      out += "<value><dateTime.iso8601>" + xmlEscaped(v.text) + "</dateTime.iso8601></value>";
      return;
    case Type::Base64:
      out += "<value><base64>" + xmlEscaped(v.text) + "</base64></value>";
      return;
    case Type::Array:
      out += "<value><array><data>";
      for (const XmlRpcValue& item : v.items) append(out, item);
      out += "</data></array></value>";
      return;
    case Type::Struct: {
      // flrig keeps a struct's members in a map: they come out in the order of their names.
      std::vector<const std::pair<std::string, XmlRpcValue>*> sorted;
      // Pointers are sorted instead of members, so nested values are not copied and v keeps its
      // own order.
      for (const auto& m : v.members) sorted.push_back(&m);
      // Names compare by bytes, so "B" comes before "a"; the sort is stable, so members of one
      // name stay in the order given.
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const auto* a, const auto* b) { return a->first < b->first; });
      out += "<value><struct>";
      for (const auto* m : sorted) {
        out += "<member><name>" + xmlEscaped(m->first) + "</name>";
        append(out, m->second);
        out += "</member>";
      }
      out += "</struct></value>";
      return;
    }
    case Type::Invalid:
      // Nothing is written, not even an empty value element, so an Invalid item leaves no trace in
      // its array.
      return;
  }
}

}  // namespace

std::string xmlRpcValueText(const XmlRpcValue& value) {
  std::string out;
  append(out, value);
  return out;
}

}  // namespace quorvan::share
