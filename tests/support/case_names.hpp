// Names for the cases of parameterised tests. Left to itself GoogleTest numbers the cases and
// prints a parameter as its raw bytes, pointers included, which differ from build to build. Here
// every case type prints as the few words that say what the case is (a PrintTo beside the type),
// and those words, made into an identifier, are the case's name: the test list, the ctest names
// and a failure's "GetParam() =" line read the same in every build.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace quorvan::testing_support {

// Letters and digits stay; every other character becomes an underscore.
inline std::string identifierFrom(std::string_view words) {
  std::string name;
  for (const char c : words) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += alnum ? c : '_';
  }
  return name;
}

// A type that says itself what a case is; without it the name would be its bytes.
template <class Case>
concept PrintsItsName = requires(const Case& c, std::ostream* out) {
  PrintTo(c, out);
};

// The name generator for INSTANTIATE_TEST_SUITE_P: the case's printed words.
struct CaseNameFromPrint {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    static_assert(PrintsItsName<Case>, "give the case type a PrintTo naming the case");
    return identifierFrom(::testing::PrintToString(info.param));
  }
};

}  // namespace quorvan::testing_support
