// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/sbe_map_texts.h"

#include "engine/consistency.h"
#include "engine/copenhagen.h"
#include "engine/copenhagen_text.h"
#include "engine/formats.h"

namespace tolvane {

QString DescribeSbePoint(const BloodGasStatus& status, const CopenhagenCoefficients& coefficients) {
    const CopenhagenReading r = ReadCopenhagen(status, coefficients);
    const std::string head = "pCO2 " + FormatMapValue(status.pCO2) + " mmHg, SBE " +
                             FormatMapValue(r.sbe) + " mmol/L, pH " +
                             FormatPattern(status.pH, "#.##");
    // The SBE comes from the pH held, which here belongs to no real case.
    if (!IsConsistent(status))
        return QString::fromStdString(
            head +
            ": inconsistent, the pH does not agree with pCO2 and [HCO3]; the SBE is "
            "worked out from the pH and [HCO3] held");
    return QString::fromStdString(head + ": Copenhagen primary " + CopenhagenPrimaryText(r) + "; " +
                                  CopenhagenVerdictText(r));
}

}  // namespace tolvane
