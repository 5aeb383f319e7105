/*
 * Builds whole HTTP/1.1 answers as strings, headers and body in one, for the caller to send. Both
 * builders begin with statusLine(), which takes its phrase from httpReason(), and count the body
 * in bytes before appending it, so the length header and what follows the blank line agree.
 */
#include "flrig/http_responses.hpp"

#ifndef QUORVAN_VERSION
#define QUORVAN_VERSION "unknown"
#endif

namespace quorvan::share {

namespace {

// Joined by the compiler out of adjacent literals, so QUORVAN_VERSION must be defined as a quoted
// string.
constexpr std::string_view kServer = "Server: QUORVAN " QUORVAN_VERSION "\r\n";

std::string statusLine(HttpStatus status) {
  return "HTTP/1.1 " + std::to_string(static_cast<int>(status)) + " " +
         std::string(httpReason(status)) + "\r\n";
}

}  // namespace

std::string_view httpReason(HttpStatus status) {
  switch (status) {
    case HttpStatus::Ok:
      return "OK";
    case HttpStatus::BadRequest:
      return "Bad Request";
    case HttpStatus::MethodNotAllowed:
      return "Method Not Allowed";
    case HttpStatus::RequestTimeout:
      return "Request Timeout";
    case HttpStatus::LengthRequired:
      return "Length Required";
    case HttpStatus::ContentTooLarge:
      return "Content Too Large";
    case HttpStatus::HeaderFieldsTooLarge:
      return "Request Header Fields Too Large";
    case HttpStatus::NotImplemented:
      return "Not Implemented";
    case HttpStatus::VersionNotSupported:
      return "HTTP Version Not Supported";
  }
  // Reached only by a number outside the enumerators, which a cast can put in the enum.
  return "Error";
}

std::string httpXmlResponse(std::string_view body, bool closing) {
  std::string text = statusLine(HttpStatus::Ok);
  text += kServer;
  text += "Content-Type: text/xml\r\nContent-length: " + std::to_string(body.size()) + "\r\n";
  if (closing) text += "Connection: close\r\n";
  text += "\r\n";
  text += body;
  return text;
}

std::string httpRefusal(HttpStatus status) {
  // The line end counts in the length: Bad Request gives 11 + 2 = 13 bytes.
  const std::string body = std::string(httpReason(status)) + "\r\n";
  std::string text = statusLine(status);
  text += kServer;
  // The port serves one method; a client told so may try again with it.
  if (status == HttpStatus::MethodNotAllowed) text += "Allow: POST\r\n";
  text += "Content-Type: text/plain\r\nContent-length: " + std::to_string(body.size()) +
          "\r\nConnection: close\r\n\r\n";
  text += body;
  return text;
}

}  // namespace quorvan::share
