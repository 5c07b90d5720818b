// SPDX-License-Identifier: GPL-3.0-or-later
// The row that every table of settable parameters is made of (the
// compensation coefficients, the Copenhagen slopes, the exam export's
// tolerances and limits, the electrolytes): one row holds everything that a
// window, the command line, its --help, the manual page and the help say of
// one parameter, so that none of them keeps a copy that can drift.
#pragma once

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

}  // namespace tolvane
