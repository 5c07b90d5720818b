// SPDX-License-Identifier: GPL-3.0-or-later
// Number-to-text rules. Every number the program shows or writes goes
// through one of these, and users compare the texts character for character.
#pragma once

#include <cstdint>
#include <initializer_list>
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

// A fixed number of decimals of a double (0 to 20), correctly rounded from
// its exact value, "-0" written "0"; without keepZeros trailing decimal zeros
// and a bare point dropped ("2.5", "12"). The same in every locale.
std::string FormatDecimals(double value, int decimals, bool keepZeros = false);

// A value compared with limits: FormatDecimals with at least `decimals`
// decimals, and more where the rounded text would lie on another side of a
// limit than the value held (or on it when the value is not), so that no
// rounded number contradicts its comparison. NaN and infinities as
// FormatGeneral writes them.
std::string FormatDeciding(double value, std::initializer_list<double> limits, int decimals = 2,
                           bool keepZeros = false);
std::string FormatDeciding(float value, std::initializer_list<float> limits, int decimals = 2,
                           bool keepZeros = false);

// Nearest integer, exact halves to the even neighbour (744.5 -> 744).
// Values beyond the result's range saturate; NaN gives 0.
std::int16_t RoundToInt(double value);
std::int32_t RoundToInt32(double value);

}  // namespace tolvane
