// SPDX-License-Identifier: GPL-3.0-or-later
// The words of an exam case, shared by every learning-platform format: the
// stem, the prompts, the choices and the feedback, as plain text. Each
// format escapes them its own way.
#pragma once

#include <string>
#include <vector>

#include "engine/units.h"
#include "output/exam_set.h"

namespace tolvane {

// The four values with their units: the pH with the digits that tell its
// side of 7.40 (StatedPH), the others as the status display shows them, with
// "###", pCO2 in kPa to two decimals where asked.
std::vector<std::string> ExamStemLines(const BloodGasStatus& status,
                                       PressureUnits units = PressureUnits::MmHg);

// The stem of a case: its clinical line, the four values, then the
// electrolytes the case has.
std::vector<std::string> ExamCaseStemLines(const ExamCase& c);

// The choices of each part, in the order they are offered.
const std::vector<DisorderChoice>& PrimaryChoices();
const std::vector<DisorderChoice>& SecondDisorderChoices();

// "Metabolic acidosis", ...; None reads "Normal acid base balance" as a
// primary and "None" as a second disorder.
std::string ChoiceLabel(DisorderChoice choice, bool asPrimary);
// A stable identifier: "METABOLIC_ACIDOSIS", ...; None is "NORMAL" as a
// primary and "NONE" as a second disorder.
std::string ChoiceIdentifier(DisorderChoice choice, bool asPrimary);

std::string PrimaryPrompt();
std::string CompensationPrompt(const CompensationPart& part);
std::string SecondDisorderPrompt(const SecondDisorderPart& part);

// The feedback on one choice of the primary or of a second-disorder part, as
// the set's feedback asks; empty for none.
std::string PrimaryFeedback(const ExamCase& c, DisorderChoice chosen, ExamFeedback feedback);
std::string SecondDisorderFeedback(const SecondDisorderPart& part, DisorderChoice chosen,
                                   ExamFeedback feedback);
// The feedback on a number within the tolerance, and on any other number.
std::string CompensationRightFeedback(const CompensationPart& part, ExamFeedback feedback);
std::string CompensationWrongFeedback(const CompensationPart& part, ExamFeedback feedback);
// The general feedback, lines joined by "\n": the working, or empty.
const std::string& GeneralFeedback(const ExamCase& c, ExamFeedback feedback);

// A number as the files give it: plain decimal, up to 7 significant digits.
std::string ExamNumber(float value);

// "Case 7".
std::string CaseTitle(const ExamCase& c);

}  // namespace tolvane
