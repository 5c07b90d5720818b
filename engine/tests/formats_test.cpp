// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/formats.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tolvane {
namespace {

struct PatternRow {
    float value;
    const char* pattern;
    const char* expected;
};

TEST(FormatPattern, Table) {
    const float inf = std::numeric_limits<float>::infinity();
    const PatternRow rows[] = {
        // The single 7.35 is 7.3499999...: its third decimal is 9, so it
        // still rounds to 7.35.
        {7.35f, "##.##", "7.35"},
        {7.35f, "#.##", "7.35"},
        {7.4f, "##.##", "7.4"},
        {7.4f, "#.##", "7.4"},
        {7.3f, "##.##", "7.3"},
        {7.0f, "##.##", "7."},
        {0.5f, "#.##", ".5"},
        {0.3f, "###", ""},
        {0.0f, "###", ""},
        {0.0f, "##.##", "."},
        {20.0f, "###.#", "20."},
        {20.5f, "###.#", "20.5"},
        {24.0f, "###.#", "24."},
        {24.1f, "###.#", "24.1"},
        {3600.0f, "###", "3600"},
        {39.81f, "####", "40"},
        {3630.8f, "####", "3631"},
        // Exact halves go away from zero.
        {24.5f, "###", "25"},
        {2.5f, "###", "3"},
        {0.125f, "#.##", ".13"},
        {0.25f, "###.#", ".3"},
        {-2.5f, "###", "-3"},
        {-0.125f, "##.##", "-.13"},
        // Stored just below a half: 1.005 is 1.00499999..., 2.675 is
        // 2.67499995...; rounding a shortest decimal form would go up.
        {1.005f, "#.##", "1."},
        {2.675f, "##.##", "2.67"},
        // Stored just above a half: 7.355 is 7.35500001...
        {7.355f, "##.##", "7.36"},
        // Carries through every digit.
        {9.999f, "##.##", "10."},
        {99.96f, "###.#", "100."},
        {999.5f, "###", "1000"},
        {-7.35f, "##.##", "-7.35"},
        // A negative value that rounds to zero shows no sign.
        {-0.001f, "##.##", "."},
        {-0.3f, "###", ""},
        {std::numeric_limits<float>::quiet_NaN(), "###", "NaN"},
        {inf, "##.##", "Inf"},
        {-inf, "###", "-Inf"},
        {1e-45f, "#.##", "."},
        // Far beyond any status: the last singles with a fraction, the
        // first whole ones, and the largest, every digit exact.
        {8388607.5f, "###", "8388608"},
        {-8388607.5f, "##.##", "-8388607.5"},
        {8388608.0f, "###.#", "8388608."},
        {3.0e10f, "###", "30000001024"},
        {-3.4028235e38f, "####", "-340282346638528859811704183484516925440"},
    };
    for (const PatternRow& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " of " + std::to_string(row.value));
        EXPECT_EQ(FormatPattern(row.value, row.pattern), row.expected);
    }
}

// Positions of the pH scale and the coefficient scales: k / 100 in single
// precision reads as k hundredths, whichever side of the decimal the single
// lies, and the integer places of a pattern change nothing.
TEST(Formats, ScalePositionsReadAsTheirHundredths) {
    for (int k = 0; k <= 2000; ++k) {
        const float value = static_cast<float>(k) / 100.0f;
        const std::string integer = std::to_string(k / 100);
        std::string decimals = std::to_string(100 + k % 100).substr(1);
        while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
        SCOPED_TRACE(k);
        const std::string pattern = (k >= 100 ? integer : "") + "." + decimals;
        EXPECT_EQ(FormatPattern(value, "##.##"), pattern);
        EXPECT_EQ(FormatPattern(value, "#.##"), pattern);
        EXPECT_EQ(FormatGeneral(value), decimals.empty() ? integer : integer + "." + decimals);
    }
}

struct GeneralRow {
    float value;
    const char* expected;
};

TEST(FormatGeneral, Singles) {
    const GeneralRow rows[] = {
        {6.95f, "6.95"},  // not 6.949999809
        {40.0f, "40"},
        {7.44f, "7.44"},
        {24.1f, "24.1"},
        {0.35f, "0.35"},
        {0.07f, "0.07"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-0.5f, "-0.5"},
        {1234567.0f, "1234567"},
        // Beyond seven digits the value is rounded, never written with an
        // exponent.
        {123456789.0f, "123456800"},
        {1.0000001f, "1"},
        // Exact halves of the seventh digit go to the even neighbour.
        {1048575.5f, "1048576"},
        {1048576.5f, "1048576"},
        {838860.75f, "838860.8"},
        {838860.25f, "838860.2"},
        {0.0001f, "0.0001"},
        {1e-5f, "0.00001"},
        {3.4e38f, "340000000000000000000000000000000000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Inf"},
    };
    for (const GeneralRow& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatGeneral(row.value), row.expected);
    }
}

TEST(FormatGeneral, Integers) {
    const struct {
        std::int16_t value;
        const char* expected;
    } rows[] = {{100, "100"}, {0, "0"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}};
    for (const auto& row : rows) EXPECT_EQ(FormatGeneral(row.value), row.expected);
}

TEST(FormatFixed, EveryDecimalWrittenAndExactHalvesAwayFromZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int decimals;
        const char* expected;
    } rows[] = {
        {55.91f, 2, "55.91"},
        {-4.4f, 2, "-4.40"},
        {0.0f, 2, "0.00"},
        {-0.0f, 2, "0.00"},
        {-0.001f, 2, "-0.00"},  // negative, however small
        {3.0f, 0, "3"},
        // Exact binary halves of the last decimal round away from zero.
        {0.125f, 2, "0.13"},
        {-0.125f, 2, "-0.13"},
        {2.5f, 0, "3"},
        {0.25f, 1, "0.3"},
        // 2.675f is 2.67499995...: below the half.
        {2.675f, 2, "2.67"},
        {123456.125f, 2, "123456.13"},
        {1e30f, 2, "1000000015047466219876688855040.00"},
        {nan, 2, "nan"},
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatFixed(row.value, row.decimals), row.expected);
    }
}

TEST(FormatDecimals, EveryDecimalOfTheExactValueExactHalvesToEven) {
    const struct {
        double value;
        int decimals;
        const char* expected;
    } rows[] = {
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {99.5, 0, "100"},
        {9.9999, 2, "10.00"},
        {static_cast<double>(7.35f), 8, "7.34999990"},  // 7.349999904632568...
        {static_cast<double>(7.35f), 12, "7.349999904633"},
        {1e-7, 8, "0.00000010"},
        {-0.0, 3, "-0.000"},
        {-1.0625, 3, "-1.062"},
        {static_cast<double>(3.4e38f), 1, "339999995214436424907732413799364296704.0"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
        {-std::numeric_limits<double>::infinity(), 2, "-inf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatDecimals(row.value, row.decimals), row.expected);
    }
}

TEST(ReadWholeNumber, TheWholeTextOrNothing) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } rows[] = {
        {"2.5", 2.5},       {"1e3", 1000.0},      {".5", 0.5},           {"-0.25", -0.25},
        {"7", 7.0},         {" 2", std::nullopt}, {"+2", std::nullopt},  {"2x", std::nullopt},
        {"", std::nullopt}, {"1e", std::nullopt}, {"abc", std::nullopt}, {"2.5 ", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ReadWholeNumber(row.text), row.expected);
    }
}

TEST(FormatMapValue, OneDecimalOnlyWhenItIsNotZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* expected;
    } rows[] = {
        {26.0, "26"},
        {25.5, "25.5"},
        {static_cast<double>(22.4f), "22.4"},  // the single 22.3999996
        {24.96, "25"},
        {24.94, "24.9"},
        {0.04, "0"},
        {-0.04, "0"},  // no sign on a zero
        {-0.06, "-0.1"},
        {-3.0, "-3"},
        {1e20, "100000000000000000000"},
        {nan, "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatMapValue(row.value), row.expected);
    }
}

TEST(RoundToInt, HalvesToEvenAndSaturation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        std::int16_t expected;
    } rows[] = {
        {744.5, 744},       {2.5, 2},           {3.5, 4},         {0.5, 0},
        {1.5, 2},           {-0.5, 0},          {-2.5, -2},       {-3.5, -4},
        {2.4999999, 2},     {2.5000001, 3},     {-2.5000001, -3}, {739.5, 740},
        {0.0, 0},           {32767.0, 32767},   {32767.5, 32767}, {40000.0, 32767},
        {-32768.0, -32768}, {-32768.5, -32768}, {-1e9, -32768},   {nan, 0},
        {inf, 32767},       {-inf, -32768},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(RoundToInt(row.value), row.expected);
    }
    // The display and the scale part company at an exact half.
    EXPECT_EQ(FormatPattern(24.5f, "###"), "25");
    EXPECT_EQ(RoundToInt(24.5), 24);
}

TEST(RoundToInt32, HalvesToEvenAndSaturation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double value;
        std::int32_t expected;
    } rows[] = {
        {744.5, 744},
        {3630.5, 3630},
        {3631.5, 3632},
        {-1.5, -2},
        {100000.4, 100000},
        {2147483646.5, 2147483646},
        {3e9, std::numeric_limits<std::int32_t>::max()},
        {-3e9, std::numeric_limits<std::int32_t>::min()},
        {nan, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(RoundToInt32(row.value), row.expected);
    }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// An independent oracle: long division of the single's exact binary value
// (mantissa * 2^exponent) to one digit past the kept decimals, then the
// halves-away-from-zero rule on that digit. Slow, but it shares nothing with
// the formatter.
std::string ReferencePattern(float value, int decimals, bool hasPoint) {
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    long double whole = std::ldexp(static_cast<long double>(fraction), exponent);
    // Digits of |value| * 10^(decimals + 1), truncated, computed exactly in
    // long double: every single below 2^24 times 1000 fits its 64-bit mantissa.
    long double scaled = whole;
    for (int i = 0; i <= decimals; ++i) scaled *= 10;
    auto digits = static_cast<std::uint64_t>(std::floor(scaled));
    const bool up = digits % 10 >= 5;
    digits = digits / 10 + (up ? 1 : 0);
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    std::string text;
    if (value < 0 && digits != 0) text += '-';
    if (digits / unit != 0) text += std::to_string(digits / unit);
    if (hasPoint) {
        text += '.';
        std::string part = std::to_string(digits % unit);
        part.insert(0, static_cast<std::size_t>(decimals) - part.size(), '0');
        while (!part.empty() && part.back() == '0') part.pop_back();
        text += part;
    }
    return text;
}

TEST(FormatPattern, AgreesWithExactLongDivisionOverTheProgramsRange) {
    const struct {
        const char* pattern;
        int decimals;
        bool hasPoint;
    } patterns[] = {{"##.##", 2, true},
                    {"#.##", 2, true},
                    {"###", 0, false},
                    {"####", 0, false},
                    {"###.#", 1, true}};
    // Every single from 0 to 4096 on a grid of 2^-12 covers the program's
    // values (pH, [H+] up to 3631, pCO2, HCO3) and all their halves.
    for (int i = 0; i <= 4096 * 4096; i += 7) {
        const float value = static_cast<float>(i) / 4096.0f;
        for (const auto& p : patterns) {
            ASSERT_EQ(FormatPattern(value, p.pattern),
                      ReferencePattern(value, p.decimals, p.hasPoint))
                << value << " " << p.pattern;
        }
    }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The locale-free printf and strtod: the same texts under the locale the
// windows set, a decimal comma one included where the system has it.
TEST(LocaleFreeNumbers, PrintfAndStrtodOfTheCLocaleInEveryLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr) continue;
        SCOPED_TRACE(locale);
        const struct {
            double value;
            int decimals;
            const char* expected;
        } fixed[] = {
            {0.4, 2, "0.40"},
            {-16.0, 2, "-16.00"},
            {0.125, 2, "0.12"},
            {-0.004, 2, "-0.00"},
            {1e-45, 0, "0"},
            {60.0, 0, "60"},
            {2.5, 0, "2"},
            {1e20, 1, "100000000000000000000.0"},
            {std::nan(""), 2, "nan"},
        };
        for (const auto& row : fixed)
            EXPECT_EQ(FormatDecimals(row.value, row.decimals), row.expected) << row.value;
        const struct {
            double value;
            int digits;
            const char* expected;
        } general[] = {
            {0.375, 15, "0.375"},
            {1.0, 15, "1"},
            {0.1, 17, "0.10000000000000001"},
            {1e-45, 15, "1e-45"},
            {-2.5e10, 15, "-25000000000"},
            {-HUGE_VAL, 15, "-inf"},
        };
        for (const auto& row : general)
            EXPECT_EQ(FormatSignificant(row.value, row.digits), row.expected) << row.value;
        const struct {
            const char* text;
            double expected;
        } read[] = {
            {"7.396", 7.396},
            {"-0.51", -0.51},
            {"+2.5e1", 25.0},
            {"60", 60.0},
            {"0.5 (the value held)", 0.5},
            {"abc", 0.0},
            {"1e999", HUGE_VAL},
            {"-1e-999", -0.0},
        };
        for (const auto& row : read) EXPECT_EQ(ReadNumber(row.text), row.expected) << row.text;
        EXPECT_EQ(ReadSingle("7.396"), 7.396f);
        EXPECT_EQ(ReadSingle("1e-50"), 0.0f);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tolvane
