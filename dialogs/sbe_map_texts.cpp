// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/sbe_map_texts.h"

#include "engine/copenhagen.h"
#include "engine/copenhagen_text.h"
#include "engine/formats.h"

namespace tolvane {

QString DescribeSbePoint(const BloodGasStatus& status, const CopenhagenCoefficients& coefficients) {
    const CopenhagenReading r = ReadCopenhagen(status, coefficients);
    return QString::fromStdString("pCO2 " + FormatMapValue(status.pCO2) + " mmHg, SBE " +
                                  FormatMapValue(r.sbe) + " mmol/L, pH " +
                                  FormatPattern(status.pH, "#.##") + ": Copenhagen primary " +
                                  CopenhagenPrimaryText(r) + "; " + CopenhagenVerdictText(r));
}

}  // namespace tolvane
