// SPDX-License-Identifier: GPL-3.0-or-later
// A practice session's score, its summary by kind of disorder and its
// results as CSV.
#include "engine/practice_session.h"

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

// Two cases of one kind, one of them all right, and an unfinished one.
PracticeSession ASession() {
    CompensationFactors textbook;
    textbook.metac = 1.5f;
    PracticeSession session;
    session.BeginCase(TrialStatus(60, 26), PracticeCaseKind::MixedChronicRespiratory, 2, {},
                      "Options limits, as Trial");
    session.Record(PracticeStep::Direction, "Acidosis", "Acidosis", true, "");
    session.Record(PracticeStep::ChronicSecondDisorder, "", "metabolic acidosis", false, "");
    session.BeginCase(TrialStatus(20, 20), PracticeCaseKind::MixedChronicRespiratory, 1, {},
                      "case bank: respiratory-alkalosis");
    session.Record(PracticeStep::ExpectedHCO3Chronic, "14 mmol/L", "14.00 mmol/L", true,
                   "0.5 mmol/L");
    session.BeginCase(TrialStatus(28, 12), PracticeCaseKind::SimpleMetabolic, 4, textbook,
                      "Options limits, as Trial");
    session.Record(PracticeStep::Direction, "Alkalosis", "Acidosis", false, "");
    return session;
}

TEST(PracticeSession, ScoresStepsAndCases) {
    const PracticeSession session = ASession();
    EXPECT_EQ(session.Cases(), 3);
    EXPECT_EQ(session.Steps(), 4);
    EXPECT_EQ(session.StepsRight(), 2);
    EXPECT_EQ(session.ScoreText(), "Cases: 3, steps right: 2 of 4");
    EXPECT_EQ(PracticeSession().ScoreText(), "Cases: 0, steps right: 0 of 0");
}

TEST(PracticeSession, SummarisesByKindOfDisorder) {
    EXPECT_EQ(ASession().SummaryText(),
              "simple metabolic disorders: 0 of 1 case right (0 of 1 step)\n"
              "mixed disorders with a chronic respiratory primary: 1 of 2 cases right "
              "(2 of 3 steps)");
}

TEST(PracticeSession, WritesOneCsvRowAStepWithTheFieldsQuotedWhereNeeded) {
    // Each row with what grades it again: the tolerance, the coefficients
    // of its case, and where the case came from.
    const std::string defaults =
        "metac 1.2; metal 0.8; resaac 0.1; rescac 0.35; resaal 0.2; "
        "rescal 0.5";
    EXPECT_EQ(ASession().ResultsCsv(),
              "Case,pH,[H+] (nmol/L),pCO2 (mmHg),[HCO3] (mmol/L),Kind,Step,Answer,Right "
              "answer,Result,Tolerance (either way),Coefficients,Cases from\r\n"
              "1,7.255,55.6,60,26,mixed disorders with a chronic respiratory primary,Direction,"
              "Acidosis,Acidosis,right,," +
                  defaults +
                  ",\"Options limits, as Trial\"\r\n"
                  "1,7.255,55.6,60,26,mixed disorders with a chronic respiratory primary,"
                  "\"Second disorder, chronic\",(shown),metabolic acidosis,wrong,," +
                  defaults +
                  ",\"Options limits, as Trial\"\r\n"
                  "2,7.618,24.1,20,20,mixed disorders with a chronic respiratory primary,"
                  "\"Expected [HCO3], chronic\",14 mmol/L,14.00 mmol/L,right,0.5 mmol/L," +
                  defaults +
                  ",case bank: respiratory-alkalosis\r\n"
                  "3,7.250,56.2,28,12,simple metabolic disorders,Direction,Alkalosis,Acidosis,"
                  "wrong,,metac 1.5; metal 0.8; resaac 0.1; rescac 0.35; resaal 0.2; rescal "
                  "0.5,\"Options limits, as Trial\"\r\n");
}

TEST(PracticeSession, AStepNeedsACase) {
    PracticeSession session;
    EXPECT_THROW(session.Record(PracticeStep::Direction, "Acidosis", "Acidosis", true, ""),
                 std::logic_error);
}

}  // namespace
}  // namespace tolvane
