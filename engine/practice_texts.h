// SPDX-License-Identifier: GPL-3.0-or-later
// The texts Practice shows about a case and its steps, in the window and on
// the web page alike: the case's values, the rules it is graded by, and
// after each answer the verdict and the step's line in the case's list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/practice_steps.h"
#include "engine/state.h"
#include "engine/units.h"

namespace tolvane {

// Why no case is open after a draw that did not give one.
std::string NoCaseText(PracticeDraw drawn);
// Why a case the program cannot classify is left out of practice.
std::string LeftOutText();
// pH, [H+], pCO2 and [HCO3] on one line, with their units.
std::string CaseValuesText(const BloodGasStatus& status);
// The tolerances of the expected values, pCO2's in the units it is asked
// in, and the cases left out of practice.
std::string RulesText(PressureUnits units = PressureUnits::MmHg);
// The coefficients the case on show is graded with, as the window says them.
std::string CoefficientsInForceText(const CompensationFactors& factors);
// " (±tolerance unit)" of a number step; empty for a choice.
std::string WithinText(const PracticeStepKey& key);
// A choice's caption, with a mnemonic by number, so that choices with the
// same first letters ("Respiratory acidosis", "Respiratory alkalosis") each
// have their own key; index counts from 0.
std::string ChoiceText(std::size_t index, const std::string& choice);
// What the student is told after an answer; an empty answer is the one shown.
std::string VerdictText(const PracticeStepKey& key, const std::string& answer, bool right);
// The lines of the working of the steps answered so far, one a line.
std::string StepWorkingText(const std::vector<PracticeStepKey>& steps, std::size_t answered);
// A shown text as a screen reader is to say it in one breath: its columns
// and lines as a list, no full stop at the end (the announcer adds its own
// between news).
std::string SpokenText(const std::string& shown);
// The verdict spoken with the one line of the working that decides the step.
std::string SpokenVerdict(const PracticeStepKey& key, const std::string& answer, bool right);
// The step's line in the list of the case's steps.
std::string CaseStepText(const PracticeStepKey& key, const std::string& answer, bool right);

}  // namespace tolvane
