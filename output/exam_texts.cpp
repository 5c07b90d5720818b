// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_texts.h"

#include "engine/formats.h"
#include "engine/working_text.h"

namespace tolvane {
std::vector<std::string> ExamStemLines(const BloodGasStatus& status) {
    return {"pH = " + StatedPH(status.pH), "pCO2 = " + FormatPattern(status.pCO2, "###") + " mmHg",
            "[HCO3] = " + FormatPattern(status.HCO3, "###") + " mmol/L",
            "[H+] = " + FormatPattern(status.H, "###") + " nmol/L"};
}

const std::vector<DisorderChoice>& PrimaryChoices() {
    static const std::vector<DisorderChoice> choices = {
        DisorderChoice::MetabolicAcidosis, DisorderChoice::MetabolicAlkalosis,
        DisorderChoice::RespiratoryAcidosis, DisorderChoice::RespiratoryAlkalosis,
        DisorderChoice::None};
    return choices;
}

const std::vector<DisorderChoice>& SecondDisorderChoices() {
    static const std::vector<DisorderChoice> choices = {
        DisorderChoice::None, DisorderChoice::MetabolicAcidosis, DisorderChoice::MetabolicAlkalosis,
        DisorderChoice::RespiratoryAcidosis, DisorderChoice::RespiratoryAlkalosis};
    return choices;
}

std::string ChoiceLabel(DisorderChoice choice, bool asPrimary) {
    switch (choice) {
        case DisorderChoice::None:
            return asPrimary ? "Normal acid base balance" : "None";
        case DisorderChoice::MetabolicAcidosis:
            return "Metabolic acidosis";
        case DisorderChoice::MetabolicAlkalosis:
            return "Metabolic alkalosis";
        case DisorderChoice::RespiratoryAcidosis:
            return "Respiratory acidosis";
        case DisorderChoice::RespiratoryAlkalosis:
            return "Respiratory alkalosis";
    }
    return "";
}

std::string ChoiceIdentifier(DisorderChoice choice, bool asPrimary) {
    switch (choice) {
        case DisorderChoice::None:
            return asPrimary ? "NORMAL" : "NONE";
        case DisorderChoice::MetabolicAcidosis:
            return "METABOLIC_ACIDOSIS";
        case DisorderChoice::MetabolicAlkalosis:
            return "METABOLIC_ALKALOSIS";
        case DisorderChoice::RespiratoryAcidosis:
            return "RESPIRATORY_ACIDOSIS";
        case DisorderChoice::RespiratoryAlkalosis:
            return "RESPIRATORY_ALKALOSIS";
    }
    return "";
}

std::string PrimaryPrompt() { return "The primary disorder:"; }

std::string CompensationPrompt(const CompensationPart& part) {
    if (part.quantity == "SBE")
        return "The standard base excess (mmol/L) of the Copenhagen reading:";
    if (part.quantity == "pCO2") return "The expected pCO2 (mmHg) under compensation:";
    return "The expected " + part.quantity + " (" + part.unit + ") under acute compensation:";
}

std::string SecondDisorderPrompt(const SecondDisorderPart& part) {
    if (part.reading.empty()) return "A second disorder:";
    return "A second disorder, " + part.reading + " reading:";
}

std::string PrimaryFeedback(const ExamCase& c, DisorderChoice chosen, ExamFeedback feedback) {
    if (feedback == ExamFeedback::None) return "";
    if (chosen == c.primary) return "Right.";
    if (feedback == ExamFeedback::Hints)
        return "Not this one: the pH against 7.40 gives the side, then ask which of pCO2 and "
               "[HCO3] moved that way.";
    return "Not this one: the program reads " + ChoiceLabel(c.primary, true) + ".";
}

std::string SecondDisorderFeedback(const SecondDisorderPart& part, DisorderChoice chosen,
                                   ExamFeedback feedback) {
    if (feedback == ExamFeedback::None) return "";
    if (chosen == part.answer) return "Right.";
    if (feedback == ExamFeedback::Hints)
        return "Not this one: set the measured value against the expected compensation and its "
               "band.";
    if (part.answer == DisorderChoice::None)
        return "Not this one: the program finds no second disorder.";
    return "Not this one: the program finds " + ChoiceLabel(part.answer, false) + ".";
}

namespace {

// An expectation is expected; the base excess is computed from the values.
const char* Verb(const CompensationPart& part) {
    return part.quantity == "SBE" ? "computes " : "expects ";
}

}  // namespace

std::string CompensationRightFeedback(const CompensationPart& part, ExamFeedback feedback) {
    if (feedback == ExamFeedback::None) return "";
    return std::string("Right: the program ") + Verb(part) + ExamNumber(part.expected) + " " +
           part.unit + ".";
}

std::string CompensationWrongFeedback(const CompensationPart& part, ExamFeedback feedback) {
    if (feedback == ExamFeedback::None) return "";
    if (feedback == ExamFeedback::Hints)
        return "Not within " + ExamNumber(part.tolerance) + " " + part.unit +
               " of the program's value: work the rule through again with the values shown.";
    return std::string("The program ") + Verb(part) + ExamNumber(part.expected) + " " + part.unit +
           " (within " + ExamNumber(part.tolerance) + ").";
}

const std::string& GeneralFeedback(const ExamCase& c, ExamFeedback feedback) {
    static const std::string kNone;
    return feedback == ExamFeedback::Working ? c.workingText : kNone;
}

std::string ExamNumber(float value) { return FormatGeneral(value); }

std::string CaseTitle(const ExamCase& c) { return "Case " + std::to_string(c.number); }

}  // namespace tolvane
