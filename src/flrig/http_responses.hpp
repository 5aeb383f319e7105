// The HTTP answers of the XML-RPC port: an XML-RPC body under the status line and headers flrig
// sends ("Content-length" spelt as it spells it), with "Connection: close" added when the
// connection closes after it; and the refusal of a request the framer could not take, as plain
// text, after which the connection closes. Pure.
#pragma once

#include <string>
#include <string_view>

#include "flrig/http_requests.hpp"

namespace quorvan::share {

std::string httpXmlResponse(std::string_view body, bool closing);
std::string httpRefusal(HttpStatus status);
std::string_view httpReason(HttpStatus status);

}  // namespace quorvan::share
