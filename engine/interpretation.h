// SPDX-License-Identifier: GPL-3.0-or-later
// Classification of a consistent acid-base status under the compensation
// coefficients: the primary disorder and any mixed second disorder.
#pragma once

#include <optional>
#include <string>

#include "engine/state.h"

namespace tolvane {

enum class Direction { None, Acidosis, Alkalosis };
enum class Origin { None, Metabolic, Respiratory };

struct Interpretation {
    tolvane::Direction Direction = tolvane::Direction::None;
    tolvane::Origin Origin = tolvane::Origin::None;
    bool Mixed = false;
    tolvane::Direction MixedDirection = tolvane::Direction::Acidosis;
    bool ChronicMixed = false;
    tolvane::Direction ChronicMixedDirection = tolvane::Direction::Acidosis;
};

inline constexpr const char* kUnknownStatusText = "Unknown acid-base status";

// The classification behind InterpretStatus: the record, or nothing when the
// status is beyond classification ("Unknown acid-base status").
std::optional<Interpretation> ClassifyStatus(const BloodGasStatus& status,
                                             const CompensationFactors& factors);

// Interprets AppState.Status under AppState.Factors and returns the diagnosis.
std::string InterpretStatus();

// The same for explicit inputs; the texts use crlf as line break.
std::string InterpretStatus(const BloodGasStatus& status, const CompensationFactors& factors,
                            const std::string& crlf);

}  // namespace tolvane
