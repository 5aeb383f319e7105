/*
 * Reads a methodCall body into a MethodCall and writes the two kinds of answer body. Reading goes
 * top down: readMethodCall() parses the XML, callElement() accepts or rejects the document, and
 * each param's value goes through valueOf(), which recurses through arrayOf() and structOf() with
 * a depth count. A value that cannot be read becomes Invalid in its own place and the call keeps
 * its name; a fault in the frame around the values gives a call with no name.
 */
#include "flrig/xmlrpc_calls.hpp"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace quorvan::share {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text an element holds, its CDATA sections included and its comments left out.
std::string textOf(const XMLElement& element) {
  std::string text;
  for (const XMLNode* n = element.FirstChild(); n != nullptr; n = n->NextSibling()) {
    if (n->ToText() != nullptr) text += n->Value();
  }
  return text;
}

// The one child element of a <value>, or none when the value is bare text; two elements, or
// text beside one, make the value unreadable.
struct ValueContent {
  const XMLElement* element = nullptr;
  bool readable = true;
};

// Blank text between tags is ignored, so an i4 indented on a line of its own still counts as the
// only child. Comments count as neither text nor element.
ValueContent contentOf(const XMLElement& value) {
  ValueContent content;
  int elements = 0;
  bool text = false;
  for (const XMLNode* n = value.FirstChild(); n != nullptr; n = n->NextSibling()) {
    if (const XMLElement* e = n->ToElement()) {
      content.element = e;
      ++elements;
    } else if (n->ToText() != nullptr && !trimmed(n->Value()).empty()) {
      text = true;
    }
  }
  content.readable = elements == 0 || (elements == 1 && !text);
  return content;
}

// Takes the whole text as one decimal number or nothing: " 42 " gives 42, while "4 2", "42x" and
// blank text give none.
std::optional<int> intOf(std::string_view text) {
  const std::string digits(trimmed(text));
  if (digits.empty()) return std::nullopt;
  // strtoll sets errno on overflow but never clears it; a value left by an earlier call would
  // refuse good input.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  if (errno != 0 || end != digits.c_str() + digits.size()) return std::nullopt;
  // 2147483648 fits a long long and passes the errno test, yet does not fit a 32-bit int.
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> doubleOf(std::string_view text) {
  const std::string number(trimmed(text));
  if (number.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // strtod also accepts inf and nan and turns 1e999 into infinity; isfinite() refuses all three.
  if (end != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

XmlRpcValue valueOf(const XMLElement& value, int depth);

// A missing data element or a child other than value makes the whole array Invalid. An item that
// only fails to read stays in the list as Invalid, so the later ones keep their positions.
XmlRpcValue arrayOf(const XMLElement& array, int depth) {
  const XMLElement* data = array.FirstChildElement("data");
  if (data == nullptr) return XmlRpcValue::invalid();
  std::vector<XmlRpcValue> items;
  for (const XMLElement* v = data->FirstChildElement(); v != nullptr; v = v->NextSiblingElement()) {
    if (std::string_view(v->Name()) != "value") return XmlRpcValue::invalid();
    items.push_back(valueOf(*v, depth + 1));
  }
  return XmlRpcValue::ofArray(std::move(items));
}

// Members are kept in the order sent, duplicates included, and their names are not trimmed. One
// malformed member makes the whole struct Invalid.
XmlRpcValue structOf(const XMLElement& structure, int depth) {
  std::vector<std::pair<std::string, XmlRpcValue>> members;
  for (const XMLElement* m = structure.FirstChildElement(); m != nullptr;
       m = m->NextSiblingElement()) {
    const XMLElement* name = m->FirstChildElement("name");
    const XMLElement* value = m->FirstChildElement("value");
    if (std::string_view(m->Name()) != "member" || name == nullptr || value == nullptr) {
      return XmlRpcValue::invalid();
    }
    members.emplace_back(textOf(*name), valueOf(*value, depth + 1));
  }
  return XmlRpcValue::ofStruct(std::move(members));
}

XmlRpcValue valueOf(const XMLElement& value, int depth) {
  // A param's value starts at 0 and each array or struct around a value adds 1: an int inside 16
  // nested arrays is at depth 16 and is read, inside 17 it is Invalid. This also bounds the
  // recursion.
  if (depth > kMaxValueDepth) return XmlRpcValue::invalid();
  const ValueContent content = contentOf(value);
  if (!content.readable) return XmlRpcValue::invalid();
  // A value without a type element is a string.
  if (content.element == nullptr) return XmlRpcValue::ofString(textOf(value));
  const XMLElement& typed = *content.element;
  const std::string_view type = typed.Name();
  const std::string text = textOf(typed);
  if (type == "i4" || type == "int") {
    const auto n = intOf(text);
    return n ? XmlRpcValue::ofInt(*n) : XmlRpcValue::invalid();
  }
  if (type == "boolean") {
    const auto n = intOf(text);
    return n && (*n == 0 || *n == 1) ? XmlRpcValue::ofBoolean(*n == 1) : XmlRpcValue::invalid();
  }
  if (type == "string") return XmlRpcValue::ofString(text);
  if (type == "double") {
    const auto d = doubleOf(text);
    return d ? XmlRpcValue::ofDouble(*d) : XmlRpcValue::invalid();
  }
  if (type == "dateTime.iso8601" || type == "base64") {
    // The content is neither decoded nor checked; ofString() fills the text and the type is then
    // replaced.
    XmlRpcValue v = XmlRpcValue::ofString(std::string(trimmed(text)));
    v.type = type == "base64" ? XmlRpcValue::Type::Base64 : XmlRpcValue::Type::DateTime;
    return v;
  }
  if (type == "array") return arrayOf(typed, depth);
  if (type == "struct") return structOf(typed, depth);
  return XmlRpcValue::invalid();
}

// Whether the document is one methodCall element, with nothing but declarations and comments
// beside it (no document type: its declarations are not for a request to make).
const XMLElement* callElement(const tinyxml2::XMLDocument& document) {
  const XMLElement* call = nullptr;
  for (const XMLNode* n = document.FirstChild(); n != nullptr; n = n->NextSibling()) {
    if (const XMLElement* e = n->ToElement()) {
      if (call != nullptr) return nullptr;
      call = e;
    } else if (n->ToUnknown() != nullptr || n->ToText() != nullptr) {
      // tinyxml2 gives a document type as an unknown node, so a body with one ends here.
      return nullptr;
    }
  }
  if (call == nullptr || std::string_view(call->Name()) != "methodCall") return nullptr;
  return call;
}

}  // namespace

MethodCall readMethodCall(std::string_view body) {
  MethodCall call;
  // tinyxml2 works on terminated strings: without this test, whatever followed a zero byte would
  // be dropped unnoticed.
  if (body.find('\0') != std::string_view::npos) return call;
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (document.Parse(body.data(), body.size()) != tinyxml2::XML_SUCCESS) return call;
  const XMLElement* root = callElement(document);
  if (root == nullptr) return call;
  const XMLElement* name = root->FirstChildElement("methodName");
  if (name == nullptr) return call;
  // Collected apart from the call, so that a bad element later in the list returns neither a name
  // nor the params before it.
  std::vector<XmlRpcValue> params;
  if (const XMLElement* list = root->FirstChildElement("params")) {
    for (const XMLElement* p = list->FirstChildElement(); p != nullptr;
         p = p->NextSiblingElement()) {
      if (std::string_view(p->Name()) != "param") return call;
      // flrig takes a param without a value as an empty string.
      const XMLElement* value = p->FirstChildElement("value");
      params.push_back(value != nullptr ? valueOf(*value, 0) : XmlRpcValue::ofString(""));
    }
  }
  call.methodName = std::string(trimmed(textOf(*name)));
  call.params = std::move(params);
  return call;
}

std::string methodResponseText(const XmlRpcValue& value) {
  return "<?xml version=\"1.0\"?>\r\n<methodResponse><params><param>\r\n\t" +
         xmlRpcValueText(value) + "\r\n</param></params></methodResponse>\r\n";
}

// faultCode comes out before faultString whatever order they are given in here, since a struct is
// written sorted by name.
std::string faultResponseText(int code, std::string_view text) {
  const XmlRpcValue fault =
      XmlRpcValue::ofStruct({{"faultCode", XmlRpcValue::ofInt(code)},
                             {"faultString", XmlRpcValue::ofString(std::string(text))}});
  return "<?xml version=\"1.0\"?>\r\n<methodResponse><fault>\r\n\t" + xmlRpcValueText(fault) +
         "\r\n</fault></methodResponse>\r\n";
}

}  // namespace quorvan::share
