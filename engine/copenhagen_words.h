// SPDX-License-Identifier: GPL-3.0-or-later
// The words that the Copenhagen reading's lines and the agreement of the two
// readings share: a disorder's name, the blood's state, a rule's verdict.
#pragma once

#include <string>

#include "engine/copenhagen.h"

namespace tolvane::copenhagen_words {

// "acidosis" or "alkalosis".
const char* Word(Direction direction);
// "metabolic acidosis", "respiratory alkalosis".
std::string Disorder(Origin origin, Direction direction);
// The kind of a primary's second disorder: the other component.
Origin SecondKind(Origin primary);
// "an acidaemia" or "an alkalaemia".
const char* Aemia(Direction side);
// Whether both components lean the way of the pH, so that together, at the
// edges of their ranges, they make a pH beyond its range.
bool BothAtTheEdge(const CopenhagenReading& r);
std::string EdgeWords(const CopenhagenReading& r);
// What a rule finds of the second disorder.
std::string RuleVerdict(const CopenhagenRule& rule, Origin primary);

}  // namespace tolvane::copenhagen_words
