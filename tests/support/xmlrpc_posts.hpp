// Calls of flrig's XML-RPC clients as they reach the port.
#pragma once

#include <string>
#include <string_view>

namespace quorvan::testing {

// A call as fldigi sends it: HTTP/1.1 POST /RPC2, "Content-length", no <params> without
// arguments.
inline std::string post(std::string_view method, std::string_view params = "",
                        std::string_view extraHeader = "") {
  std::string body = "<?xml version=\"1.0\"?>\r\n<methodCall><methodName>" + std::string(method) +
                     "</methodName>\r\n";
  if (!params.empty()) body += "<params>" + std::string(params) + "</params>";
  body += "</methodCall>\r\n";
  return "POST /RPC2 HTTP/1.1\r\nUser-Agent: XMLRPC++ 0.8\r\nHost: 127.0.0.1:12345\r\n"
         "Content-Type: text/xml\r\n" +
         std::string(extraHeader) + "Content-length: " + std::to_string(body.size()) + "\r\n\r\n" +
         body;
}
inline std::string param(std::string_view value) {
  return "<param><value>" + std::string(value) + "</value></param>";
}

}  // namespace quorvan::testing
