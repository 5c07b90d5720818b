// SPDX-License-Identifier: GPL-3.0-or-later
// What a test expects of an exam case, worked out apart from the exam code:
// the cases re-drawn from the seed with the trial generator, the right
// answers read from the program's diagnosis text, and the expected
// compensation from the textbook rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace tolvane::testing {

struct ExpectedExamCase {
    BloodGasStatus status;
    std::string diagnosis;  // lines joined by "\n"
    std::string primary;    // the label of the right primary choice
    // "pCO2" or "[HCO3]" and the textbook expectation; empty for a normal status
    std::string quantity;
    double expected = 0.0;
    // The right second-disorder labels: one for a metabolic primary, the
    // acute and the chronic reading for a respiratory one.
    std::vector<std::string> seconds;
    // The standard base excess by the Van Slyke equation as Schlichtig,
    // Grogono and Severinghaus give it, from the singles of the status.
    double sbe = 0.0;
};

inline std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The right answers read from the diagnosis text as a teacher would.
inline ExpectedExamCase ExpectFromDiagnosis(const BloodGasStatus& status,
                                            const CompensationFactors& f,
                                            const std::string& diagnosis) {
    ExpectedExamCase e;
    e.status = status;
    e.diagnosis = diagnosis;
    e.sbe = 0.93 * (double{status.HCO3} - 24.4 + 14.8 * (double{status.pH} - 7.40));
    std::vector<std::string> lines;
    std::string line;
    for (const char ch : diagnosis + "\n") {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    const auto mixedIn = [&](std::size_t from, std::size_t to) -> std::string {
        for (std::size_t i = from; i < to && i < lines.size(); ++i) {
            const std::string prefix = "Mixed with ";
            if (lines[i].rfind(prefix, 0) == 0) return Capitalised(lines[i].substr(prefix.size()));
        }
        return "None";
    };
    const double pCO2 = status.pCO2, HCO3 = status.HCO3;
    if (lines[0] == "Normal acid base balance") {
        e.primary = lines[0];
    } else if (lines[0].rfind("Primary Metabolic ", 0) == 0) {
        const std::string direction = lines[0].substr(18);
        e.primary = "Metabolic " + direction;
        e.quantity = "pCO2";
        e.expected = direction == "acidosis" ? 40.0 - (24.0 - HCO3) * f.metac
                                             : 40.0 + (HCO3 - 24.0) * f.metal;
        e.seconds = {mixedIn(1, lines.size())};
    } else {
        const std::string direction = lines[0].substr(lines[0].rfind(' ') + 1);
        e.primary = "Respiratory " + direction;
        e.quantity = "[HCO3]";
        e.expected = direction == "acidosis" ? 24.0 + (pCO2 - 40.0) * f.resaac
                                             : 24.0 - (40.0 - pCO2) * f.resaal;
        std::size_t chronic = 0;
        while (chronic < lines.size() && lines[chronic].rfind("(II)", 0) != 0) ++chronic;
        e.seconds = {mixedIn(1, chronic), mixedIn(chronic + 1, lines.size())};
    }
    return e;
}

// The cases that a set of n drawn from seed holds, in order: each trial case
// of the generator on a source seeded so and a clock that stands still,
// those of unknown status left out.
inline std::vector<ExpectedExamCase> ExpectedExamCases(std::uint64_t seed, int n,
                                                       const TrialOptions& options = {},
                                                       const CompensationFactors& factors = {},
                                                       int* unknown = nullptr) {
    FrozenClock clock(0.0);
    MixingRandomSource random(seed);
    std::vector<ExpectedExamCase> cases;
    BloodGasStatus status;
    while (static_cast<int>(cases.size()) < n) {
        if (!NewTrial(status, options, clock, random)) break;
        const std::string diagnosis = InterpretStatus(status, factors, "\n");
        if (diagnosis == kUnknownStatusText) {
            if (unknown) ++*unknown;
            continue;
        }
        cases.push_back(ExpectFromDiagnosis(status, factors, diagnosis));
    }
    return cases;
}

}  // namespace tolvane::testing
