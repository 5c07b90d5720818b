// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/formats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace tolvane {

namespace {

// Non-finite values cannot come from a status the program makes, but a
// formatter must never fail: both routines write these words for them.
std::string NonFiniteText(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

// The exact decimal expansion of |value| in fixed notation. A single widened
// to double is exact, and 150 decimals hold every digit of any single
// (the smallest subnormal has 149), so no rounding happens here.
std::string ExactDigits(float value) {
    char buffer[256];
    const double magnitude = std::fabs(static_cast<double>(value));
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 150);
    if (result.ec != std::errc{}) return "0";
    return std::string(buffer, result.ptr);
}

// Adds one unit in the last place of a string of decimal digits.
void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Plain decimal text of a number given as significant digits and the
// decimal exponent of the first digit (d.ddd x 10^exponent).
std::string PlainFromScientific(const std::string& significand, int exponent) {
    std::string text;
    const int count = static_cast<int>(significand.size());
    if (exponent < 0) {
        text = "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += significand;
    } else if (exponent + 1 >= count) {
        text = significand;
        text.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        text = significand.substr(0, static_cast<std::size_t>(exponent + 1));
        text += '.';
        text += significand.substr(static_cast<std::size_t>(exponent + 1));
    }
    return text;
}

template <typename Int>
Int RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= low) return std::numeric_limits<Int>::min();
    if (value >= high) return std::numeric_limits<Int>::max();
    // Within the range checked above, value - floor(value) is exact.
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole >= high) return std::numeric_limits<Int>::max();
    return static_cast<Int>(whole);
}

// The value times 10^decimals, rounded half away from zero, computed exactly
// in integers: |value| is m * 2^e with a 24-bit m, so m * 10^decimals fits
// easily and the rounding is one shift. Gives nothing for magnitudes too
// large for 64 bits, which take the decimal-expansion path.
std::optional<std::uint64_t> ScaledMagnitude(float value, std::size_t decimals) {
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const int e = exponent - 24;
    std::uint64_t scaled = mantissa;
    for (std::size_t i = 0; i < decimals; ++i) scaled *= 10;
    if (e >= 0) {
        if (e > 30) return std::nullopt;
        return scaled << e;
    }
    const int shift = -e;
    if (shift >= 63) return 0;  // below 2^-31 of a unit: rounds to zero
    return (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
}

// Writes the rounded value from its scaled magnitude: no leading zero, the
// point when the pattern has one, trailing decimals dropped.
std::string TextFromScaled(bool negative, std::uint64_t scaled, std::size_t decimals,
                           bool hasPoint) {
    std::uint64_t unit = 1;
    for (std::size_t i = 0; i < decimals; ++i) unit *= 10;
    const std::uint64_t whole = scaled / unit;
    std::uint64_t part = scaled % unit;
    std::string text;
    if (negative && scaled != 0) text += '-';
    if (whole != 0) text += std::to_string(whole);
    if (hasPoint) {
        text += '.';
        std::string digits;
        for (std::size_t i = 0; i < decimals; ++i) {
            digits.insert(digits.begin(), static_cast<char>('0' + part % 10));
            part /= 10;
        }
        const auto last = digits.find_last_not_of('0');
        if (last != std::string::npos) text.append(digits, 0, last + 1);
    }
    return text;
}

}  // namespace

std::string FormatPattern(float value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFiniteText(value);

    const auto point = pattern.find('.');
    const bool hasPoint = point != std::string_view::npos;
    std::size_t decimals = 0;
    if (hasPoint) {
        for (std::size_t i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == '#') ++decimals;
        }
    }

    if (const auto scaled = ScaledMagnitude(value, decimals))
        return TextFromScaled(value < 0, *scaled, decimals, hasPoint);

    const std::string exact = ExactDigits(value);
    const auto dot = exact.find('.');
    std::string digits = exact.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string{} : exact.substr(dot + 1);
    std::string kept = fraction.substr(0, std::min(decimals, fraction.size()));
    kept.append(decimals - kept.size(), '0');
    digits += kept;
    // Halves away from zero: on the magnitude, a next digit of 5 or more
    // means at least half a unit, so the kept digits go up.
    if (fraction.size() > decimals && fraction[decimals] >= '5') IncrementDigits(digits);

    const std::size_t integerLength = digits.size() - decimals;
    std::string integerPart = digits.substr(0, integerLength);
    std::string decimalPart = digits.substr(integerLength);
    const auto firstNonZero = integerPart.find_first_not_of('0');
    integerPart =
        firstNonZero == std::string::npos ? std::string{} : integerPart.substr(firstNonZero);
    const auto lastNonZero = decimalPart.find_last_not_of('0');
    decimalPart =
        lastNonZero == std::string::npos ? std::string{} : decimalPart.substr(0, lastNonZero + 1);

    std::string text;
    // A value that rounds to zero shows no sign, so -0.001 is not "-" or "-.".
    if (value < 0 && (!integerPart.empty() || !decimalPart.empty())) text += '-';
    text += integerPart;
    if (hasPoint) {
        text += '.';
        text += decimalPart;
    }
    return text;
}

std::string FormatGeneral(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0.0f) return "0";

    // Seven significant digits, correctly rounded from the exact value.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                      std::chars_format::scientific, 6);
    if (result.ec != std::errc{}) return "0";
    const std::string scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    std::string significand;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.') significand += scientific[i];
    }
    // from_chars takes a '-' but not a '+'.
    std::size_t exponentStart = e + 1;
    if (scientific[exponentStart] == '+') ++exponentStart;
    int exponent = 0;
    std::from_chars(scientific.data() + exponentStart, scientific.data() + scientific.size(),
                    exponent);
    const auto last = significand.find_last_not_of('0');
    significand.erase(last + 1);

    std::string text = PlainFromScientific(significand, exponent);
    return value < 0 ? "-" + text : text;
}

std::string FormatGeneral(std::int16_t value) { return std::to_string(value); }

std::int16_t RoundToInt(double value) { return RoundHalfEven<std::int16_t>(value); }

std::int32_t RoundToInt32(double value) { return RoundHalfEven<std::int32_t>(value); }

}  // namespace tolvane
