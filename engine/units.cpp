// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/units.h"

#include <cmath>

#include "engine/formats.h"

namespace tolvane {

double KPaFromMmHg(double mmHg) { return mmHg / kMmHgPerKPa; }

double MmHgFromKPa(double kPa) { return kPa * kMmHgPerKPa; }

float KPaRounded(float mmHg) {
    return static_cast<float>(std::round(KPaFromMmHg(static_cast<double>(mmHg)) * 100.0) / 100.0);
}

std::string KPaText(double mmHg) { return FormatDecimals(KPaFromMmHg(mmHg), 2); }

std::string pCO2Text(float mmHg, PressureUnits units) {
    const std::string inMmHg = FormatGeneral(mmHg) + " mmHg";
    const std::string inKPa = KPaText(static_cast<double>(mmHg)) + " kPa";
    switch (units) {
        case PressureUnits::MmHg:
            return inMmHg;
        case PressureUnits::KPa:
            return inKPa;
        case PressureUnits::Both:
            break;
    }
    return inMmHg + " (" + inKPa + ")";
}

}  // namespace tolvane
