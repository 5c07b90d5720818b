// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/consistency.h"

#include <cmath>
#include <limits>

#include "engine/formats.h"

namespace tolvane {

double ConsistencyDeviation(const BloodGasStatus& status) {
    // No bicarbonate cannot match any [H+]; say so without dividing by zero.
    if (status.HCO3 == 0.0f) return std::numeric_limits<double>::infinity();
    return std::fabs(static_cast<double>(status.H) - ExpectedH(status.pCO2, status.HCO3));
}

bool IsConsistent(const BloodGasStatus& status) {
    // Written as "at most 1" rather than "not above 1" so that a NaN
    // deviation (a status no scale can make) is refused, not waved through.
    return ConsistencyDeviation(status) <= 1.0;
}

std::string InconsistencyMessage(const BloodGasStatus& status, const std::string& crlf) {
    // The message shows the textbook constant 24; the test itself uses 24.1.
    std::string text = "Parameters inconsistent!" + crlf;
    text += "At least one is incorrect:" + crlf;
    text += "[H+]=24 * pCO2 / [HCO3]" + crlf;
    text += FormatPattern(status.H, "###") + " <> 24 * " + FormatPattern(status.pCO2, "###") +
            " / " + FormatPattern(status.HCO3, "###") + crlf + crlf;
    text += "Do you want to re-enter Parameters ?";
    return text;
}

}  // namespace tolvane
