// SPDX-License-Identifier: GPL-3.0-or-later
// The working behind an interpretation set out in words, one step a line,
// for the acid-base map and anything else that shows how the program
// reasoned.
#pragma once

#include <string>

#include "engine/working.h"

namespace tolvane {

// The working as text, its lines joined by "\n", ending in "Diagnosis:" and
// the diagnosis text that InterpretStatus gives for the same record (with
// "\n" as its line break).
std::string WorkingText(const StatusWorking& working);

// The pH as a case states it: two decimals, each written ("7.40", "7.00"),
// and the digits of the value held where two would put it on the wrong side
// of 7.40, the split between acidosis and alkalosis ("7.402").
std::string StatedPH(float pH);

}  // namespace tolvane
