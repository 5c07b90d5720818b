// SPDX-License-Identifier: GPL-3.0-or-later
// A practice session: every step a student has answered in this run, the
// running score, the summary by kind of disorder and the results as CSV.
// Kept for the run only, as everything else.
#pragma once

#include <string>
#include <vector>

#include "engine/practice_steps.h"
#include "engine/state.h"

namespace tolvane {

struct PracticeStepResult {
    int caseNumber = 0;  // from 1
    BloodGasStatus status;
    PracticeCaseKind kind = PracticeCaseKind::Normal;
    PracticeStep step = PracticeStep::Direction;
    std::string answer;  // as the student gave it; empty when the answer was shown
    std::string rightAnswer;
    bool right = false;
    std::string tolerance;
};

// How one kind of disorder went: cases seen, cases whose every step was
// answered right, and the steps.
struct PracticeKindSummary {
    PracticeCaseKind kind = PracticeCaseKind::Normal;
    int cases = 0;
    int casesRight = 0;
    int steps = 0;
    int stepsRight = 0;
};

class PracticeSession {
public:
    // A new case of the given kind with so many steps, graded with the
    // factors, from the source named (PracticeCaseSource).
    void BeginCase(const BloodGasStatus& status, PracticeCaseKind kind, int steps,
                   const CompensationFactors& factors, const std::string& source);
    // The current case's next step; `answer` empty when it was shown;
    // `tolerance` a number step's (ToleranceText), empty for a choice.
    void Record(PracticeStep step, const std::string& answer, const std::string& rightAnswer,
                bool right, const std::string& tolerance);

    int Cases() const { return static_cast<int>(cases_.size()); }
    int Steps() const { return static_cast<int>(results_.size()); }
    int StepsRight() const;
    const std::vector<PracticeStepResult>& Results() const { return results_; }

    // The kinds seen, in the order of PracticeCaseKind.
    std::vector<PracticeKindSummary> Summary() const;

    // "Cases: 2, steps right: 7 of 9".
    std::string ScoreText() const;
    // One line a kind, joined by "\n": "mixed disorders with a chronic
    // respiratory primary: 2 of 6 cases right (20 of 30 steps)".
    std::string SummaryText() const;
    // A header and one row a step, CR LF after each (RFC 4180); each row
    // carries its tolerance, the coefficients and where its case came from,
    // so that the file can be graded again on its own.
    std::string ResultsCsv() const;

private:
    struct CaseRecord {
        BloodGasStatus status;
        PracticeCaseKind kind;
        int steps;
        CompensationFactors factors;
        std::string source;
    };
    std::vector<CaseRecord> cases_;
    std::vector<PracticeStepResult> results_;
};

}  // namespace tolvane
