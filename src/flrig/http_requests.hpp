// HTTP/1.1 framing of the XML-RPC port: cuts what a client sends into POST requests by their
// Content-Length, with keep-alive, pipelining (requests sent before the answers to earlier
// ones) and "Connection: close", and tells the request it cannot take with the HTTP status to
// refuse it with. A header may hold 8 KiB and a body 64 KiB; the framer holds no more than one
// of each, and the caller leaves the rest unread until a request has been taken. After a
// refusal, or a request after which the connection closes, nothing more is taken: the caller
// answers it and closes the connection. A request whose rest the caller will not wait for is
// refused as cut short: its header not ended (408), or its body shorter than its
// Content-Length (400). Pure: no I/O.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan::share {

enum class HttpStatus : int {
  Ok = 200,
  BadRequest = 400,
  MethodNotAllowed = 405,
  RequestTimeout = 408,
  LengthRequired = 411,
  ContentTooLarge = 413,
  HeaderFieldsTooLarge = 431,
  NotImplemented = 501,
  VersionNotSupported = 505,
};

// A request taken, or the refusal that ends the connection.
struct HttpEvent {
  HttpStatus status = HttpStatus::Ok;
  std::string body;       // a request's body (status Ok)
  bool keepAlive = true;  // false: the client closes after this answer (or it asked us to)
};

class HttpRequestFramer {
 public:
  static constexpr std::size_t kMaxHeader = 8 * 1024;
  static constexpr std::size_t kMaxBody = 64 * 1024;

  // How many more bytes the framer takes now.
  std::size_t room() const;
  // Takes the first room() bytes at most; returns how many it took.
  std::size_t add(std::string_view bytes);
  // The next whole request, or a refusal, once one has arrived.
  std::optional<HttpEvent> next();
  // Bytes held and not yet taken as a request.
  std::size_t buffered() const { return buffer_.size(); }
  // Whether the last event ends the connection: it takes nothing more.
  bool finished() const { return finished_; }
  // Whether part of a request is held (once next() has found no whole one: part of one).
  bool holdsRequest() const;
  // The refusal of the request held, whose rest is not waited for; nothing more is taken.
  HttpEvent cutShort();

 private:
  HttpEvent refuse(HttpStatus status);

  std::string buffer_;
  bool finished_ = false;
};

}  // namespace quorvan::share
