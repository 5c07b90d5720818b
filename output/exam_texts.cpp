// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_texts.h"

#include <utility>

#include "engine/case_bank.h"
#include "engine/formats.h"
#include "engine/working_text.h"

namespace tolvane {
std::vector<std::string> ExamStemLines(const BloodGasStatus& status, PressureUnits units) {
    const std::string pCO2 = units == PressureUnits::KPa
                                 ? KPaText(static_cast<double>(status.pCO2)) + " kPa"
                                 : FormatPattern(status.pCO2, "###") + " mmHg";
    return {"pH = " + StatedPH(status.pH), "pCO2 = " + pCO2,
            "[HCO3] = " + FormatPattern(status.HCO3, "###") + " mmol/L",
            "[H+] = " + FormatPattern(status.H, "###") + " nmol/L"};
}

std::vector<std::string> ExamCaseStemLines(const ExamCase& c) {
    std::vector<std::string> lines;
    // The case note first, as a chart gives it, without its full stop: the
    // formats end the stem themselves.
    if (!c.clinical.empty()) {
        std::string note = c.clinical;
        if (note.back() == '.') note.pop_back();
        lines.push_back(note);
    }
    for (std::string& line : ExamStemLines(c.working.status, c.pCO2Units))
        lines.push_back(std::move(line));
    for (const ShownElectrolyte& shown : ShownElectrolytes(c.electrolytes))
        lines.push_back(shown.name + " = " + shown.value);
    return lines;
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
    if (part.quantity == "AG") return "The anion gap (mmol/L), Na + K - (Cl + [HCO3]):";
    if (part.quantity == "AGc")
        return "The anion gap corrected for albumin (mmol/L), AG + 0.25 x (normal albumin - "
               "albumin):";
    if (part.quantity == "delta ratio")
        return "The delta ratio, (gap - normal gap) / (24 - [HCO3]), with the gap corrected "
               "where albumin is given:";
    if (part.quantity == "pCO2") return "The expected pCO2 (" + part.unit + ") under compensation:";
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

// An expectation is expected; the base excess and the electrolytes' numbers
// are computed from the values.
const char* Verb(const CompensationPart& part) {
    return part.quantity == "pCO2" || part.quantity == "[HCO3]" ? "expects " : "computes ";
}

// " mmol/L", or nothing for a ratio.
std::string UnitAfter(const CompensationPart& part) {
    return part.unit.empty() ? "" : " " + part.unit;
}

}  // namespace

std::string CompensationRightFeedback(const CompensationPart& part, ExamFeedback feedback) {
    if (feedback == ExamFeedback::None) return "";
    return std::string("Right: the program ") + Verb(part) + ExamNumber(part.expected) +
           UnitAfter(part) + ".";
}

std::string CompensationWrongFeedback(const CompensationPart& part, ExamFeedback feedback) {
    if (feedback == ExamFeedback::None) return "";
    if (feedback == ExamFeedback::Hints)
        return "Not within " + ExamNumber(part.tolerance) + UnitAfter(part) +
               " of the program's value: work the rule through again with the values shown.";
    return std::string("The program ") + Verb(part) + ExamNumber(part.expected) + UnitAfter(part) +
           " (within " + ExamNumber(part.tolerance) + ").";
}

const std::string& GeneralFeedback(const ExamCase& c, ExamFeedback feedback) {
    static const std::string kNone;
    return feedback == ExamFeedback::Working ? c.workingText : kNone;
}

std::string ExamNumber(float value) { return FormatGeneral(value); }

std::string CaseTitle(const ExamCase& c) { return "Case " + std::to_string(c.number); }

}  // namespace tolvane
