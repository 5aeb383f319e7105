/*
 * Cuts a connection's byte stream into HTTP POST requests, holding at most one header and one
 * body's worth of bytes. The caller feeds bytes with add(), which may take only some of them, and
 * calls next() until it gives nothing; each request taken out makes room for more. next() finds
 * the header's end, has readHeader() judge it, and waits until the body is whole. A refusal or a
 * request that closes the connection sets finished_, after which no bytes are taken and no events
 * given.
 */
#include "flrig/http_requests.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quorvan::share {

namespace {

constexpr std::size_t kMaxHeld = HttpRequestFramer::kMaxHeader + HttpRequestFramer::kMaxBody;

// The cast to unsigned char matters: std::isalnum is undefined for the negative values a plain
// char can hold.
bool isTokenChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Field names and Connection tokens compare without regard to case, so both pass through here
// first.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The lines of a header, each without its line end (LF, or CR LF).
std::vector<std::string_view> headerLines(std::string_view header) {
  // The lines are views into the caller's buffer, which must stay unchanged while they are in use.
  std::vector<std::string_view> lines;
  while (!header.empty()) {
    const auto lf = header.find('\n');
    std::string_view line = header.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    header.remove_prefix(lf == std::string_view::npos ? header.size() : lf + 1);
  }
  return lines;
}

// Where the header ends (the position after its empty line), if it has ended.
std::optional<std::size_t> headerEnd(std::string_view buffer) {
  std::size_t start = 0;
  while (start < buffer.size()) {
    const auto lf = buffer.find('\n', start);
    if (lf == std::string_view::npos) return std::nullopt;
    const std::size_t length = lf - start;
    // The first line never counts as the empty one, hence start > 0. For "POST / HTTP/1.1\r\n\r\n"
    // the second line starts at 17, holds only the CR, and the result is 19.
    if (start > 0 && (length == 0 || (length == 1 && buffer[start] == '\r'))) return lf + 1;
    start = lf + 1;
  }
  return std::nullopt;
}

// A Content-Length value: digits only, the number kept below a bound it cannot need.
std::optional<std::size_t> lengthOf(std::string_view value) {
  if (value.empty()) return std::nullopt;
  std::size_t n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    // Clamping at each digit keeps a long run of digits from overflowing, and the clamped value
    // still exceeds kMaxBody, so it is refused as too large.
    n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(c - '0'), kMaxHeld + 1);
  }
  return n;
}

struct Header {
  HttpStatus fault = HttpStatus::Ok;
  std::optional<std::size_t> length;
  bool http10 = false;
  bool close = false;
  bool keepAlive = false;
};

// Needs a non-empty text. When fault stays Ok, length is set and at most kMaxBody, which next()
// relies on.
Header readHeader(std::string_view text) {
  Header h;
  const auto lines = headerLines(text);
  // The request line: METHOD TARGET HTTP/x.y, one space apart.
  const std::string_view line = lines.front();
  const auto firstSpace = line.find(' ');
  const auto lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
    h.fault = HttpStatus::BadRequest;
    return h;
  }
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  const bool versionForm = version.size() == 8 && version.substr(0, 5) == "HTTP/" &&
                           std::isdigit(static_cast<unsigned char>(version[5])) &&
                           version[6] == '.' &&
                           std::isdigit(static_cast<unsigned char>(version[7]));
  // With two spaces after the method, the target would begin with a space, so it is refused here.
  if (!isToken(method) || target.empty() || target.find(' ') != std::string_view::npos ||
      !versionForm) {
    h.fault = HttpStatus::BadRequest;
    return h;
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    h.fault = HttpStatus::VersionNotSupported;
    return h;
  }
  h.http10 = version == "HTTP/1.0";
  bool chunked = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view field = lines[i];
    if (field.empty()) break;
    const auto colon = field.find(':');
    // No folded lines, no blank before the colon.
    if (colon == std::string_view::npos || !isToken(field.substr(0, colon))) {
      h.fault = HttpStatus::BadRequest;
      return h;
    }
    const std::string name = lower(field.substr(0, colon));
    const std::string_view value = trimmed(field.substr(colon + 1));
    if (name == "content-length") {
      const auto n = lengthOf(value);
      // A repeated Content-Length passes if the numbers agree; two different ones leave the body's
      // end in doubt.
      if (!n || (h.length && *h.length != *n)) {
        h.fault = HttpStatus::BadRequest;
        return h;
      }
      h.length = n;
    } else if (name == "transfer-encoding") {
      chunked = true;
    } else if (name == "connection") {
      std::string_view tokens = value;
      while (!tokens.empty()) {
        const auto comma = tokens.find(',');
        const std::string token = lower(trimmed(tokens.substr(0, comma)));
        if (token == "close") h.close = true;
        if (token == "keep-alive") h.keepAlive = true;
        tokens.remove_prefix(comma == std::string_view::npos ? tokens.size() : comma + 1);
      }
    }
  }
  // Judged only after all fields are read, so a malformed field gives BadRequest whatever the
  // method. Transfer-Encoding comes before the length: it is refused even beside a Content-Length.
  if (method != "POST") {
    h.fault = HttpStatus::MethodNotAllowed;
  } else if (chunked) {
    h.fault = HttpStatus::NotImplemented;
  } else if (!h.length) {
    h.fault = HttpStatus::LengthRequired;
  } else if (*h.length > HttpRequestFramer::kMaxBody) {
    h.fault = HttpStatus::ContentTooLarge;
  }
  return h;
}

}  // namespace

std::size_t HttpRequestFramer::room() const {
  return finished_ ? 0 : kMaxHeld - std::min(buffer_.size(), kMaxHeld);
}

std::size_t HttpRequestFramer::add(std::string_view bytes) {
  // Bytes beyond the room are left to the caller, who must keep them and offer them again.
  const std::size_t taken = std::min(bytes.size(), room());
  buffer_.append(bytes.substr(0, taken));
  return taken;
}

// Ends the conversation, since after a refused request the start of the next one is not known.
HttpEvent HttpRequestFramer::refuse(HttpStatus status) {
  finished_ = true;
  buffer_.clear();
  HttpEvent e;
  e.status = status;
  e.keepAlive = false;
  return e;
}

bool HttpRequestFramer::holdsRequest() const {
  // Empty lines before a request line are no part of one.
  return !finished_ && buffer_.find_first_not_of("\r\n") != std::string::npos;
}

HttpEvent HttpRequestFramer::cutShort() {
  const auto start = buffer_.find_first_not_of("\r\n");
  // A whole header means the body was cut short; otherwise the header itself never arrived in
  // full.
  const bool headerWhole =
      start != std::string::npos && headerEnd(std::string_view(buffer_).substr(start));
  return refuse(headerWhole ? HttpStatus::BadRequest : HttpStatus::RequestTimeout);
}

std::optional<HttpEvent> HttpRequestFramer::next() {
  if (finished_) return std::nullopt;
  // Empty lines before a request line are passed over, as HTTP allows.
  const auto start = buffer_.find_first_not_of("\r\n");
  // Erasing them first keeps them out of the header's size and puts the request line at position
  // 0, as headerEnd() expects.
  buffer_.erase(0, start == std::string::npos ? buffer_.size() : start);
  const auto end = headerEnd(buffer_);
  if (!end) {
    if (buffer_.size() > kMaxHeader) return refuse(HttpStatus::HeaderFieldsTooLarge);
    return std::nullopt;
  }
  // The buffer also has room for a body, so a header can be complete and still too long.
  if (*end > kMaxHeader) return refuse(HttpStatus::HeaderFieldsTooLarge);
  const Header h = readHeader(std::string_view(buffer_).substr(0, *end));
  if (h.fault != HttpStatus::Ok) return refuse(h.fault);
  // Both parts are within their limits, so the whole request fits in the buffer. Until it has
  // arrived nothing is consumed, and the header is read afresh on the next call.
  if (buffer_.size() < *end + *h.length) return std::nullopt;
  HttpEvent e;
  e.body = buffer_.substr(*end, *h.length);
  // HTTP/1.1 stays open unless told to close, HTTP/1.0 only with keep-alive; close wins if both
  // are given.
  e.keepAlive = !h.close && (!h.http10 || h.keepAlive);
  buffer_.erase(0, *end + *h.length);
  if (!e.keepAlive) {
    finished_ = true;
    buffer_.clear();
  }
  return e;
}

}  // namespace quorvan::share
