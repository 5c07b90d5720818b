// SPDX-License-Identifier: GPL-3.0-or-later
// The row that every table of settable parameters is made of (the
// compensation coefficients, the Copenhagen slopes, the exam export's
// tolerances and limits, the electrolytes): one row holds everything that a
// window, the command line, its --help, the manual page and the help say of
// one parameter, so that none of them keeps a copy that can drift.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tolvane {

template <typename Owner, typename Value>
struct ParameterRow {
    std::string_view name;        // as windows and the help show it
    std::string_view key;         // the command line's name for it
    std::string_view unit;        // empty where the value has none
    Value Owner::*field;          // where the value is held
    double minimum;               // the smallest value taken
    double maximum;               // the largest value taken
    double step;                  // the steps a window moves in
    double defaultValue;          // the value at every start
    std::string_view helpAnchor;  // page.html#anchor of the help that explains it
};

// True when the enumerators listed have the values 0, 1, ... in turn, so
// that a table in their order is read by an enumerator's value.
template <typename Enum, std::size_t N>
constexpr bool InValueOrder(const std::array<Enum, N>& order) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(order[i]) != i) return false;
    }
    return true;
}

// The decimal places a window shows and takes a value to: those of its step
// (0.01 and 0.05 two, 0.5 one, 1 none).
constexpr int StepPlaces(double step) {
    int places = 0;
    for (double scaled = step; places < 6; scaled *= 10.0, ++places) {
        const double whole = static_cast<double>(static_cast<long long>(scaled + 0.5));
        if (scaled - whole < 1e-9 && whole - scaled < 1e-9) break;
    }
    return places;
}

}  // namespace tolvane
