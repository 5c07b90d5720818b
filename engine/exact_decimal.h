// SPDX-License-Identifier: GPL-3.0-or-later
// The exact decimal expansion of a double and its rounding to a number of
// digits: the digits every number text of the program is made from.
#pragma once

#include <string>

namespace tolvane {

// The exact decimal expansion of a finite, non-negative double: its digits,
// without leading zeros, and the place of the point after `point` of them
// (before the first when negative). Every binary fraction ends in decimal,
// so this is exact; the digits are worked out in base 10^9 limbs. The
// standard library's floating-point to_chars is not in every C++ library
// the program is built with, and its rounding must be the same on each.
struct ExactDecimal {
    std::string digits;
    int point = 0;
};

ExactDecimal ExactDigits(double magnitude);

// Keeps `keep` leading digits (1 or more), rounding the exact value to the
// nearest and an exact half to the even neighbour, as printf and to_chars
// do; a carry out of the first digit adds one and moves the point.
void RoundDigits(ExactDecimal& exact, int keep);

// Fixed decimals of the exact value, rounded as RoundDigits does, with a
// leading zero: what to_chars's fixed form writes for a magnitude.
std::string FixedDigits(double magnitude, int decimals);

}  // namespace tolvane
