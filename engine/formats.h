// SPDX-License-Identifier: GPL-3.0-or-later
// Number-to-text rules. Every number the program shows or writes goes
// through one of these, and users compare the texts character for character.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// Formats with one of the digit patterns "##.##", "#.##", "###", "####",
// "###.#": halves away from zero, no leading zero, the point always written,
// trailing decimals dropped ("20.", ".5", ""). A negative value that rounds
// to zero shows no sign. NaN and infinities give "NaN", "Inf" and "-Inf".
std::string FormatPattern(float value, std::string_view pattern);

// Shortest plain decimal form with at most 7 significant digits ("6.95", "40"),
// never with an exponent. NaN and infinities give "NaN", "Inf" and "-Inf".
std::string FormatGeneral(float value);
std::string FormatGeneral(std::int16_t value);

// A fixed number of decimals (0 to 6), every one written, with a leading zero
// ("0.50", "-3.00"): halves of the exact value away from zero, a minus sign
// for any negative value. NaN and infinities give "nan", "inf" and "-inf".
// The acid-base map's working shows its computed values this way.
std::string FormatFixed(float value, int decimals);

// A pCO2 or [HCO3] on the acid-base map: to one decimal, none when that is
// zero ("26", "25.5", "0"). NaN and infinities give "nan", "inf" and "-inf".
std::string FormatMapValue(double value);

// The same texts as the C library's printf "%.*f" and "%.*g" and its strtod
// and strtof in the "C" locale, in every locale and every C++ library (the
// digits are the exact value's, rounded half to even): printf and strtod follow
// the locale the windows set (a comma in de_DE), and a number's text must
// not. Any number text made or read outside the routines above goes through
// these.
std::string FormatDecimals(double value, int decimals);   // "%.*f": 0.40, -16.00
std::string FormatSignificant(double value, int digits);  // "%.*g": 0.375, 1e-45
// The number at the start of the text, 0 when there is none.
double ReadNumber(std::string_view text);
float ReadSingle(std::string_view text);
// The whole text as one number, with no blank or '+' before it; nothing
// when any of it is no part of the number.
std::optional<double> ReadWholeNumber(std::string_view text);

// FormatDecimals with trailing decimal zeros and a bare point dropped
// ("2.5", "12", "0.4"), "-0" written "0": a number no limit decides.
std::string FormatTrimmed(double value, int decimals);

// A value compared with limits: at least `decimals` decimals (trimmed, or
// every one with keepZeros), and more where the rounded text would read on
// another side of a limit than the value held (or on it when the value is
// not), so that no rounded number contradicts its comparison. NaN and
// infinities as FormatGeneral writes them.
std::string FormatDeciding(double value, std::initializer_list<double> limits, int decimals = 2,
                           bool keepZeros = false);
std::string FormatDeciding(float value, std::initializer_list<float> limits, int decimals = 2,
                           bool keepZeros = false);

// Nearest integer, exact halves to the even neighbour (744.5 -> 744).
// Values beyond the result's range saturate; NaN gives 0.
std::int16_t RoundToInt(double value);
std::int32_t RoundToInt32(double value);

}  // namespace tolvane
