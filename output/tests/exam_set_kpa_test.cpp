// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set in kPa: the same cases as in mmHg, with pCO2 in the stems and
// the expected pCO2 with its tolerance in kPa to two decimals; nothing else
// of a case changes.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/units.h"
#include "output/exam_set.h"
#include "output/exam_texts.h"

namespace tolvane {
namespace {

double TwoDecimals(double value) { return std::round(value * 100.0) / 100.0; }

TEST(ExamSetInKPa, StemsAnswersAndTolerancesAreInKPa) {
    ExamSetRequest request;
    request.cases = 200;
    request.seed = 2027;
    const ExamSet mmHg = DrawExamSet(request, {});
    request.pCO2Units = PressureUnits::KPa;
    const ExamSet kPa = DrawExamSet(request, {});
    ASSERT_EQ(mmHg.cases.size(), kPa.cases.size());
    int metabolic = 0;
    for (std::size_t i = 0; i < kPa.cases.size(); ++i) {
        const ExamCase& a = mmHg.cases[i];
        const ExamCase& b = kPa.cases[i];
        ASSERT_EQ(a.working.status, b.working.status);
        EXPECT_EQ(a.diagnosis, b.diagnosis);
        const auto stem = ExamStemLines(b.working.status, b.pCO2Units);
        EXPECT_EQ(stem[1], "pCO2 = " + KPaText(b.working.status.pCO2) + " kPa");
        EXPECT_EQ(ExamStemLines(a.working.status, a.pCO2Units), ExamStemLines(a.working.status));
        if (!b.compensation || b.compensation->quantity != "pCO2") {
            EXPECT_EQ(a.compensation.has_value(), b.compensation.has_value());
            continue;
        }
        ++metabolic;
        EXPECT_EQ(b.compensation->unit, "kPa");
        EXPECT_EQ(CompensationPrompt(*b.compensation),
                  "The expected pCO2 (kPa) under compensation:");
        EXPECT_EQ(CompensationPrompt(*a.compensation),
                  "The expected pCO2 (mmHg) under compensation:");
        EXPECT_FLOAT_EQ(b.compensation->expected,
                        static_cast<float>(TwoDecimals(a.compensation->expected / 7.50062)));
        EXPECT_FLOAT_EQ(b.compensation->tolerance, 0.4f);  // 3 mmHg
    }
    EXPECT_GT(metabolic, 0);
}

}  // namespace
}  // namespace tolvane
