// adif-parser-ts, the npm package a user's logger may read ADI files with, run by node through
// tests/adif_reader/read_adi.js: whether it is installed on this machine, and its reading of a
// file as the tests' AdifFile. The package is pinned by tests/adif_reader/package-lock.json and
// installed there by `npm ci` (.ci/run and scripts/run-tests do it); nothing of it is built or
// linked into the program.
#pragma once

#include <filesystem>
#include <string>

#include "support/adif_reader.hpp"

namespace quorvan::e2e {

// Empty when node and the reader's package are installed; else what is missing and how to
// install it, for a test's skip message.
std::string adifParserTsMissing();

// True where a missing reader must fail the tests rather than skip them (CI, which installs it,
// sets QUORVAN_REQUIRE_ADIF_READER).
bool adifParserTsRequired();

// The file as adif-parser-ts reads it: header fields (its text before the first tag as TEXT)
// and records, names upper-cased, values as the reader gives them, in UTF-8. Throws
// std::runtime_error with node's message when the reader fails or another version is installed.
testing::AdifFile readWithAdifParserTs(const std::filesystem::path& adi);

}  // namespace quorvan::e2e
