// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/interpretation.h"

#include "engine/diagnosis.h"
#include "engine/working.h"

namespace tolvane {

std::optional<Interpretation> ClassifyStatus(const BloodGasStatus& status,
                                             const CompensationFactors& factors) {
    // One code path: the record is the one at the end of the working.
    return WorkOutStatus(status, factors).record;
}

std::string InterpretStatus(const BloodGasStatus& status, const CompensationFactors& factors,
                            const std::string& crlf) {
    const auto record = ClassifyStatus(status, factors);
    if (!record) return kUnknownStatusText;
    return GetDiagnos(*record, crlf);
}

std::string InterpretStatus() {
    return InterpretStatus(AppState.Status, AppState.Factors, AppState.CRLF);
}

}  // namespace tolvane
