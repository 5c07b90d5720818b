// SPDX-License-Identifier: GPL-3.0-or-later
// The electrolyte reading in words and as the columns of a gamblegram. A
// gap or a delta ratio compared with a limit is shown with the digits that
// tell on which side of the limit the value held lies.
#pragma once

#include <string>
#include <vector>

#include "engine/electrolytes.h"

namespace tolvane {

inline constexpr const char* kElectrolyteHeading = "Electrolyte reading";
inline constexpr const char* kHiddenAcidosisText =
    "a high anion gap with no metabolic acidosis in this reading: look for a hidden one";

// "Electrolyte reading", then the gap, its correction, the normal values,
// the metabolic acidosis it is read in, the kind of gap, the delta ratio and
// the verdict; or what is missing or refused.
std::vector<std::string> ElectrolyteLines(const ElectrolyteReading& reading);

// The verdict in short: "high-anion-gap metabolic acidosis; delta ratio: a
// pure high-gap acidosis", "normal-gap (hyperchloraemic) metabolic
// acidosis", ..., "no reading: Cl missing".
std::string ElectrolyteReadingText(const ElectrolyteReading& reading);

// One block of a gamblegram's column, mmol/L.
struct GamblegramBlock {
    std::string name;
    double value;
};

// Cations (Na, K) and anions (Cl, [HCO3], albumin's share of the gap, the
// rest of the gap), each column summing to the same height.
struct Gamblegram {
    std::vector<GamblegramBlock> cations;
    std::vector<GamblegramBlock> anions;
};

// The columns of a read case; empty columns when nothing was read.
Gamblegram GamblegramOf(const ElectrolyteReading& reading);

// The picture told in words for a screen reader.
std::string GamblegramDescription(const ElectrolyteReading& reading);

}  // namespace tolvane
