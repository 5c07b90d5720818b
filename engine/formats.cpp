// SPDX-License-Identifier: GPL-3.0-or-later
// The number-to-text rules: the digit patterns, the general, fixed, deciding
// and C-locale forms, and the reading of numbers.
#include "engine/formats.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/exact_decimal.h"

namespace tolvane {

namespace {

// Non-finite values cannot come from a status the program makes, but a
// formatter must never fail: both routines write these words for them.
std::string NonFiniteText(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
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

// Nearest integer, exact halves to the even neighbour (the default
// rounding mode), saturating at the ends of the type's range.
template <typename Int>
Int SaturatingRound(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<Int>::min();
    constexpr double high = std::numeric_limits<Int>::max();
    return static_cast<Int>(std::nearbyint(std::clamp(value, low, high)));
}

// From 2^23 on, singles lie one apart or more: every one is a whole number
// and nothing is left to round.
constexpr float kWholeSingles = 0x1p23f;

// |value| times 10^decimals, rounded half away from zero, computed exactly
// in integers for |value| below kWholeSingles: it is m * 2^-shift with a
// 24-bit m and a shift of at least 1, so m * 10^decimals fits easily and the
// rounding is one shift.
std::uint64_t ScaledMagnitude(float value, std::size_t decimals) {
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    std::uint64_t scaled = mantissa;
    for (std::size_t i = 0; i < decimals; ++i) scaled *= 10;
    const int shift = 24 - exponent;
    if (shift >= 63) return 0;  // below 2^-31 of a unit: rounds to zero
    return (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
}

// The digits of a whole single, exactly.
std::string WholeDigits(float value) {
    return FixedDigits(std::fabs(static_cast<double>(value)), 0);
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

// The words of FormatFixed and FormatMapValue for values that are not finite.
std::string LowerNonFiniteText(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// -1, 0 or +1.
template <typename T>
int SideOf(T value, T limit) {
    return (value > limit) - (value < limit);
}

// FormatDecimals, trimmed unless keepZeros, "-0" written "0".
std::string Fixed(double value, int decimals, bool keepZeros) {
    if (!std::isfinite(value)) return FormatGeneral(static_cast<float>(value));
    std::string text = FormatDecimals(value, decimals);
    if (!keepZeros && text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

template <typename T>
std::string Deciding(T value, std::initializer_list<T> limits, int decimals, bool keepZeros) {
    if (!std::isfinite(value)) return FormatGeneral(static_cast<float>(value));
    constexpr int kMostDecimals = 20;
    for (int shown = decimals; shown <= kMostDecimals; ++shown) {
        const std::string text = Fixed(static_cast<double>(value), shown, keepZeros);
        T read = 0;
        if constexpr (sizeof(T) == sizeof(float)) {
            read = ReadSingle(text);
        } else {
            read = ReadNumber(text);
        }
        bool honest = true;
        for (const T limit : limits) honest = honest && SideOf(read, limit) == SideOf(value, limit);
        if (honest) return text;
    }
    // Only a value that no 20 decimals tell from a limit: every digit it has.
    return FormatSignificant(static_cast<double>(value), 17);
}

}  // namespace

std::string FormatTrimmed(double value, int decimals) { return Fixed(value, decimals, false); }

std::string FormatDeciding(double value, std::initializer_list<double> limits, int decimals,
                           bool keepZeros) {
    return Deciding(value, limits, decimals, keepZeros);
}

std::string FormatDeciding(float value, std::initializer_list<float> limits, int decimals,
                           bool keepZeros) {
    return Deciding(value, limits, decimals, keepZeros);
}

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

    if (std::fabs(value) >= kWholeSingles) {
        std::string text = value < 0 ? "-" : "";
        text += WholeDigits(value);
        if (hasPoint) text += '.';
        return text;
    }
    return TextFromScaled(value < 0, ScaledMagnitude(value, decimals), decimals, hasPoint);
}

std::string FormatGeneral(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0.0f) return "0";

    // Seven significant digits, correctly rounded from the exact value.
    ExactDecimal exact = ExactDigits(std::fabs(static_cast<double>(value)));
    RoundDigits(exact, 7);
    std::string significand = exact.digits;
    const int exponent = exact.point - 1;
    const auto last = significand.find_last_not_of('0');
    significand.erase(last + 1);

    std::string text = PlainFromScientific(significand, exponent);
    return value < 0 ? "-" + text : text;
}

std::string FormatGeneral(std::int16_t value) { return std::to_string(value); }

std::string FormatFixed(float value, int decimals) {
    if (!std::isfinite(value)) return LowerNonFiniteText(value);
    const auto count = static_cast<std::size_t>(std::clamp(decimals, 0, 6));
    std::string text = value < 0 ? "-" : "";
    if (std::fabs(value) >= kWholeSingles) {
        text += WholeDigits(value);
        if (count > 0) text += '.' + std::string(count, '0');
        return text;
    }
    std::uint64_t unit = 1;
    for (std::size_t i = 0; i < count; ++i) unit *= 10;
    const std::uint64_t scaled = ScaledMagnitude(value, count);
    text += std::to_string(scaled / unit);
    if (count > 0) {
        const std::string part = std::to_string(scaled % unit);
        text += '.' + std::string(count - part.size(), '0') + part;
    }
    return text;
}

std::string FormatMapValue(double value) {
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0.0) return "0";
    if (!std::isfinite(rounded)) return LowerNonFiniteText(rounded);
    // A tenth in binary is never a half of the last decimal written, so the
    // correctly rounded digits are the ones wanted.
    const std::string digits =
        FixedDigits(std::fabs(rounded), rounded == std::floor(rounded) ? 0 : 1);
    return rounded < 0 ? "-" + digits : digits;
}

namespace {

// The C library's spelling of what is not a number.
std::string CNonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((text[i] | 0x20) != word[i]) return false;
    }
    return true;
}

// The number at the start of the text as from_chars reads it: a '-' or '+'
// (the '+' strtod's), then "inf", "infinity", "nan" or "nan(...)", or digits
// with a point and an exponent; blanks before it skipped. The value is
// strtod's or strtof's of those characters with the locale's own decimal
// point: both round correctly, so the value is the one the exact decimal
// gives; beyond the range, the infinity or zero of that sign.
template <typename T>
T ReadChars(std::string_view text, T (*convert)(const char*, char**), std::size_t* end = nullptr) {
    std::size_t at = 0;
    if (end != nullptr) *end = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    const std::string_view rest = text.substr(at);
    if (StartsWithWord(rest, "inf")) {
        if (end != nullptr) *end = at + (StartsWithWord(rest, "infinity") ? 8 : 3);
        const T infinity = std::numeric_limits<T>::infinity();
        return negative ? -infinity : infinity;
    }
    if (StartsWithWord(rest, "nan")) {
        std::size_t used = 3;
        if (rest.substr(3, 1) == "(" && rest.find(')') != std::string_view::npos)
            used = rest.find(')') + 1;
        if (end != nullptr) *end = at + used;
        const T nan = std::numeric_limits<T>::quiet_NaN();
        return negative ? -nan : nan;
    }
    std::string number = negative ? "-" : "";
    std::size_t i = 0;
    std::size_t digits = 0;
    for (; i < rest.size() && IsDigit(rest[i]); ++i, ++digits) number += rest[i];
    if (i < rest.size() && rest[i] == '.') {
        number += std::localeconv()->decimal_point;
        for (++i; i < rest.size() && IsDigit(rest[i]); ++i, ++digits) number += rest[i];
    }
    if (digits == 0) return T{};
    // An exponent only when it has digits.
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < rest.size() && (rest[e] == '-' || rest[e] == '+')) ++e;
        if (e < rest.size() && IsDigit(rest[e])) {
            number += rest.substr(i, e - i);
            for (; e < rest.size() && IsDigit(rest[e]); ++e) number += rest[e];
            i = e;
        }
    }
    if (end != nullptr) *end = at + i;
    return convert(number.c_str(), nullptr);
}

double ToDouble(const char* text, char** end) { return std::strtod(text, end); }
float ToSingle(const char* text, char** end) { return std::strtof(text, end); }

}  // namespace

std::string FormatDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return CNonFinite(value);
    const std::string digits = FixedDigits(std::fabs(value), std::max(decimals, 0));
    return std::signbit(value) ? "-" + digits : digits;
}

std::string FormatSignificant(double value, int digits) {
    if (!std::isfinite(value)) return CNonFinite(value);
    const int precision = std::max(digits, 1);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) return sign + "0";
    ExactDecimal exact = ExactDigits(std::fabs(value));
    RoundDigits(exact, precision);
    // The exponent of the rounded value decides between the two forms.
    const int exponent = exact.point - 1;
    const auto strip = [](std::string text) {
        if (text.find('.') == std::string::npos) return text;
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    if (exponent < precision && exponent >= -4)
        return sign + strip(FixedDigits(std::fabs(value), precision - 1 - exponent));
    std::string mantissa = exact.digits.substr(0, 1);
    if (precision > 1)
        mantissa += '.' + exact.digits.substr(1, static_cast<std::size_t>(precision) - 1);
    const std::string power = std::to_string(std::abs(exponent));
    return sign + strip(mantissa) + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") +
           power;
}

double ReadNumber(std::string_view text) { return ReadChars<double>(text, &ToDouble); }

float ReadSingle(std::string_view text) { return ReadChars<float>(text, &ToSingle); }

std::optional<double> ReadWholeNumber(std::string_view text) {
    // from_chars takes neither blanks nor a '+' before the number.
    if (text.empty() || text.front() == ' ' || text.front() == '\t' || text.front() == '+')
        return std::nullopt;
    std::size_t end = 0;
    const double value = ReadChars<double>(text, &ToDouble, &end);
    if (end == 0 || end != text.size()) return std::nullopt;
    return value;
}

std::int16_t RoundToInt(double value) { return SaturatingRound<std::int16_t>(value); }

std::int32_t RoundToInt32(double value) { return SaturatingRound<std::int32_t>(value); }

}  // namespace tolvane
