// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/practice_session.h"

#include <algorithm>
#include <stdexcept>

#include "engine/formats.h"

namespace tolvane {

namespace {

// A field as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line break, its quotes doubled.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += CsvField(fields[i]);
    }
    return row + "\r\n";
}

}  // namespace

void PracticeSession::BeginCase(const BloodGasStatus& status, PracticeCaseKind kind, int steps,
                                const CompensationFactors& factors, const std::string& source) {
    cases_.push_back({status, kind, steps, factors, source});
}

void PracticeSession::Record(PracticeStep step, const std::string& answer,
                             const std::string& rightAnswer, bool right,
                             const std::string& tolerance) {
    if (cases_.empty()) throw std::logic_error("a step recorded before any case");
    const CaseRecord& current = cases_.back();
    results_.push_back(
        {Cases(), current.status, current.kind, step, answer, rightAnswer, right, tolerance});
}

int PracticeSession::StepsRight() const {
    return static_cast<int>(std::count_if(results_.begin(), results_.end(),
                                          [](const PracticeStepResult& r) { return r.right; }));
}

std::vector<PracticeKindSummary> PracticeSession::Summary() const {
    std::vector<PracticeKindSummary> kinds;
    const auto entry = [&kinds](PracticeCaseKind kind) -> PracticeKindSummary& {
        auto found = std::find_if(kinds.begin(), kinds.end(),
                                  [kind](const PracticeKindSummary& k) { return k.kind == kind; });
        if (found != kinds.end()) return *found;
        kinds.push_back({kind, 0, 0, 0, 0});
        return kinds.back();
    };
    for (std::size_t c = 0; c < cases_.size(); ++c) {
        const int number = static_cast<int>(c) + 1;
        PracticeKindSummary& kind = entry(cases_[c].kind);
        ++kind.cases;
        int answered = 0;
        int right = 0;
        for (const PracticeStepResult& r : results_) {
            if (r.caseNumber != number) continue;
            ++answered;
            if (r.right) ++right;
        }
        kind.steps += answered;
        kind.stepsRight += right;
        // A case left before its end is not a right case.
        if (answered == cases_[c].steps && right == answered) ++kind.casesRight;
    }
    std::sort(kinds.begin(), kinds.end(),
              [](const PracticeKindSummary& a, const PracticeKindSummary& b) {
                  return static_cast<int>(a.kind) < static_cast<int>(b.kind);
              });
    return kinds;
}

std::string PracticeSession::ScoreText() const {
    return "Cases: " + std::to_string(Cases()) + ", steps right: " + std::to_string(StepsRight()) +
           " of " + std::to_string(Steps());
}

std::string PracticeSession::SummaryText() const {
    std::string text;
    for (const PracticeKindSummary& k : Summary()) {
        if (!text.empty()) text += '\n';
        text += CaseKindName(k.kind) + ": " + std::to_string(k.casesRight) + " of " +
                std::to_string(k.cases) + (k.cases == 1 ? " case" : " cases") + " right (" +
                std::to_string(k.stepsRight) + " of " + std::to_string(k.steps) +
                (k.steps == 1 ? " step)" : " steps)");
    }
    return text;
}

std::string PracticeSession::ResultsCsv() const {
    std::string csv = CsvRow({"Case", "pH", "[H+] (nmol/L)", "pCO2 (mmHg)", "[HCO3] (mmol/L)",
                              "Kind", "Step", "Answer", "Right answer", "Result",
                              "Tolerance (either way)", "Coefficients", "Cases from"});
    for (const PracticeStepResult& r : results_) {
        const CaseRecord& c = cases_.at(static_cast<std::size_t>(r.caseNumber - 1));
        csv += CsvRow(
            {std::to_string(r.caseNumber), FormatFixed(r.status.pH, 3), FormatFixed(r.status.H, 1),
             FormatGeneral(r.status.pCO2), FormatGeneral(r.status.HCO3), CaseKindName(r.kind),
             StepName(r.step), r.answer.empty() ? "(shown)" : r.answer, r.rightAnswer,
             r.right ? "right" : "wrong", r.tolerance, CoefficientKeysText(c.factors), c.source});
    }
    return csv;
}

}  // namespace tolvane
