// An XML-RPC value (int, boolean, string, double, date-time, base64, array, struct), as a
// request's parameters arrive and as a reply is built, and its text in the form flrig writes:
// a string as bare text in <value> (no <string> element), an int as <i4>, a double with six
// decimals, a struct's members in the order of their names. Pure.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvan::share {

struct XmlRpcValue {
  enum class Type {
    Int,
    Boolean,
    String,
    Double,
    DateTime,  // kept as its text
    Base64,    // kept as its text
    Array,
    Struct,
    Invalid,  // a parameter whose text its type cannot hold ("<i4>x</i4>")
  };

  Type type = Type::String;
  int integer = 0;  // Int and Boolean
  double real = 0;
  std::string text;  // String, DateTime, Base64
  std::vector<XmlRpcValue> items;
  std::vector<std::pair<std::string, XmlRpcValue>> members;

  static XmlRpcValue ofInt(int value);
  static XmlRpcValue ofBoolean(bool value);
  static XmlRpcValue ofString(std::string value);
  static XmlRpcValue ofDouble(double value);
  static XmlRpcValue ofArray(std::vector<XmlRpcValue> items);
  static XmlRpcValue ofStruct(std::vector<std::pair<std::string, XmlRpcValue>> members);
  static XmlRpcValue invalid();

  // The member of that name, or nothing.
  const XmlRpcValue* member(std::string_view name) const;

  friend bool operator==(const XmlRpcValue&, const XmlRpcValue&) = default;
};

// The value as a <value> element, in flrig's form.
std::string xmlRpcValueText(const XmlRpcValue& value);

// Text with &, <, >, ' and " as entities, as flrig escapes what it writes.
std::string xmlEscaped(std::string_view text);

}  // namespace quorvan::share
