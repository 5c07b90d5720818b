// SPDX-License-Identifier: GPL-3.0-or-later
// The Copenhagen reading in words: its working line by line, its short
// results for scripts, and whether it agrees with the program's own reading
// of the same status. A number compared with a limit is shown with as many
// digits as it takes to show on which side of the limit the value held lies,
// so that no rounded number contradicts its comparison.
#pragma once

#include <string>
#include <vector>

#include "engine/copenhagen.h"
#include "engine/working.h"

namespace tolvane {

inline constexpr const char* kCopenhagenHeading = "Copenhagen reading";

// "Copenhagen reading", then SBE, the components, the side of the pH, the
// primary, each expectation with its test, the verdict and the agreement
// with the program's own working of the same status.
std::vector<std::string> CopenhagenLines(const CopenhagenReading& reading,
                                         const StatusWorking& working);

// The primary: "normal", "metabolic acidosis", "respiratory alkalosis",
// "combined respiratory and metabolic acidosis", ... or "none".
std::string CopenhagenPrimaryText(const CopenhagenReading& reading);

// The expectation of the primary's rules ("expected pCO2 = 40 + 1 x SBE =
// 31.49 mmHg"; for a respiratory primary the acute and the chronic one,
// joined by "; "), empty when no rule applies.
std::string CopenhagenExpectationText(const CopenhagenReading& reading);

// The verdict: "expected compensation", "mixed with respiratory acidosis",
// "expectation outside what bodies do" (with ", judged against the body's
// limit" where the limit makes the second disorder plain), for a respiratory primary
// "acute: ...; chronic: ...", or the finding without a primary.
std::string CopenhagenVerdictText(const CopenhagenReading& reading);

// True when both readings find the same primary and the same second
// disorders (or both a normal balance).
bool CopenhagenAgrees(const CopenhagenReading& reading, const StatusWorking& working);

// Whether the readings agree, and if not, where they part: on the second
// disorder, only on which of the same two disorders is primary, or on the
// primary disorder.
std::string CopenhagenAgreementText(const CopenhagenReading& reading, const StatusWorking& working);

}  // namespace tolvane
