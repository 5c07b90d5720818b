// SPDX-License-Identifier: GPL-3.0-or-later
// The exact decimal expansion, worked out in base 10^9 limbs, and its rounding.
#include "engine/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvane {
namespace {

constexpr std::uint32_t kLimb = 1000000000;

void MultiplyLimbs(std::vector<std::uint32_t>& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kLimb);
        carry = product / kLimb;
    }
    while (carry != 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry % kLimb));
        carry /= kLimb;
    }
}

}  // namespace

ExactDecimal ExactDigits(double magnitude) {
    if (magnitude == 0.0) return {"0", 1};
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // magnitude = mantissa * 2^(exponent - 53), the mantissa a whole number.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int power = exponent - 53;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++power;
    }
    std::vector<std::uint32_t> limbs;
    for (; mantissa != 0; mantissa /= kLimb)
        limbs.push_back(static_cast<std::uint32_t>(mantissa % kLimb));
    // m * 2^-k = m * 5^k / 10^k.
    for (int left = power; left > 0; left -= 29)
        MultiplyLimbs(limbs, std::uint32_t{1} << std::min(left, 29));
    for (int left = -power; left > 0; left -= 13) {
        std::uint32_t factor = 1;
        for (int i = 0; i < std::min(left, 13); ++i) factor *= 5;
        MultiplyLimbs(limbs, factor);
    }
    ExactDecimal exact;
    exact.digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        exact.digits += std::string(9 - part.size(), '0') + part;
    }
    exact.point = static_cast<int>(exact.digits.size()) + std::min(power, 0);
    return exact;
}

void RoundDigits(ExactDecimal& exact, int keep) {
    std::string& digits = exact.digits;
    if (keep >= static_cast<int>(digits.size())) {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
        return;
    }
    const auto cut = static_cast<std::size_t>(keep);
    const char next = digits[cut];
    const bool rest = digits.find_first_not_of('0', cut + 1) != std::string::npos;
    const bool odd = (digits[cut - 1] - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (rest || odd));
    digits.erase(cut);
    if (!up) return;
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++exact.point;
    } else {
        ++digits[i - 1];
    }
}

std::string FixedDigits(double magnitude, int decimals) {
    ExactDecimal exact = ExactDigits(magnitude);
    // Digits before the first kept: make the point a digit place.
    if (exact.point < 1) {
        exact.digits.insert(0, static_cast<std::size_t>(1 - exact.point), '0');
        exact.point = 1;
    }
    RoundDigits(exact, exact.point + decimals);
    std::string text = exact.digits.substr(0, static_cast<std::size_t>(exact.point));
    if (decimals > 0) text += '.' + exact.digits.substr(static_cast<std::size_t>(exact.point));
    return text;
}

}  // namespace tolvane
