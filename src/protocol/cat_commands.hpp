// The fixed command texts the program sends to the radio on its own.
#pragma once

#include <string_view>

namespace quorvan::cat {

// Auto-information on (twice), then the queries for CW pitch, filters, AIP, frequency lock,
// fine step and the IF status.
inline constexpr std::string_view kStartBatch = "AI1;AI1;PT;FL;MX;LK;FS;IF;";
// Sent after every key: filters, CW pitch, fine step and the IF status.
inline constexpr std::string_view kPollBatch = "FL;PT;FS;IF;";
// Asked for when an answer arrives before any IF answer.
inline constexpr std::string_view kIfQuery = "if;";

}  // namespace quorvan::cat
