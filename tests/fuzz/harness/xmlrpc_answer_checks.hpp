// The checks of an answer of the XML-RPC port, for the fuzz targets that reach it: a whole HTTP
// message within a bound, a success or a refusal, its Content-length the length of its body,
// and a success's body a well-formed methodResponse (one value, or a fault struct of faultCode
// and faultString).
#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "harness/fuzz_check.hpp"

namespace quorvan::fuzz {

inline constexpr std::size_t kMaxAnswer = 1024 * 1024;

inline void checkBody(std::string_view body) {
  tinyxml2::XMLDocument document;
  check(document.Parse(body.data(), body.size()) == tinyxml2::XML_SUCCESS,
        "an answer's body is well-formed XML", [&] { return printable(body.substr(0, 400)); });
  const tinyxml2::XMLElement* root = document.RootElement();
  check(root != nullptr && std::string_view(root->Name()) == "methodResponse",
        "an answer is a methodResponse");
  if (const tinyxml2::XMLElement* fault = root->FirstChildElement("fault")) {
    const tinyxml2::XMLElement* members =
        fault->FirstChildElement("value")
            ? fault->FirstChildElement("value")->FirstChildElement("struct")
            : nullptr;
    check(members != nullptr, "a fault is a struct");
    int seen = 0;
    for (const auto* m = members->FirstChildElement("member"); m != nullptr;
         m = m->NextSiblingElement("member")) {
      const std::string_view name = m->FirstChildElement("name")->GetText();
      seen += name == "faultCode" ? 1 : name == "faultString" ? 2 : 100;
    }
    check(seen == 3, "a fault holds faultCode and faultString");
    return;
  }
  const auto* params = root->FirstChildElement("params");
  check(params != nullptr && params->FirstChildElement("param") != nullptr &&
            params->FirstChildElement("param")->FirstChildElement("value") != nullptr,
        "an answer holds one value");
}

// The answer as a whole HTTP message, and its body's length as its header says.
inline void checkAnswer(std::string_view answer, bool refusal) {
  check(answer.size() <= kMaxAnswer, "an answer stays within its bound");
  const auto end = answer.find("\r\n\r\n");
  check(end != std::string_view::npos, "an answer has a whole header");
  const std::string_view header = answer.substr(0, end + 2);
  const std::string_view body = answer.substr(end + 4);
  check(header.rfind(refusal ? "HTTP/1.1 4" : "HTTP/1.1 200 OK\r\n", 0) == 0 ||
            (refusal && header.rfind("HTTP/1.1 5", 0) == 0),
        "an answer's status line is a success or a refusal", [&] { return printable(header); });
  const std::string_view field = "Content-length: ";
  const auto at = header.find(field);
  check(at != std::string_view::npos, "an answer has a Content-length");
  const std::string_view digits = header.substr(at + field.size());
  check(std::stoul(std::string(digits.substr(0, digits.find('\r')))) == body.size(),
        "Content-length is the length of the body");
  if (!refusal) checkBody(body);
}

}  // namespace quorvan::fuzz
