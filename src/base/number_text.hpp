// NumberText: the text form of a single-precision number that the program uses wherever a number
// becomes digits. A leading blank for zero and above (a minus sign below), at most 7 significant
// digits, whole values without a decimal point, fractions without trailing zeros and without a
// zero before the point (".5"), and exponent form from 10 000 000 upward (" 1.44E+07"). Several
// callers take characters from its end or test its length, so the exact length matters.
#pragma once

#include <string>

namespace quorvan {

std::string numberText(float value);

}  // namespace quorvan
