// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a practice case read off the engine's working: the right
// answers of every kind of case, the edges of the number steps, the lines
// of the working that decide each step, and the cases left out.
#include "engine/practice_steps.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/electrolytes.h"
#include "engine/testing/trial_status.h"
#include "engine/trial.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace tolvane {
namespace {

using testing::TrialStatus;
using StepAnswers = std::vector<std::pair<std::string, std::string>>;

StepAnswers AnswersOf(const std::vector<PracticeStepKey>& steps) {
    StepAnswers answers;
    for (const PracticeStepKey& key : steps)
        answers.emplace_back(StepName(key.step), RightAnswerText(key));
    return answers;
}

std::vector<PracticeStepKey> StepsOf(float pCO2, float HCO3, const CompensationFactors& f = {}) {
    return PracticeSteps(WorkOutStatus(TrialStatus(pCO2, HCO3), f)).value();
}

TEST(PracticeSteps, EveryKindOfCaseHasTheEnginesAnswers) {
    const struct {
        const char* name;
        float pCO2;
        float HCO3;
        StepAnswers answers;
        PracticeCaseKind kind;
    } rows[] = {
        {"simple metabolic acidosis",
         28,
         12,
         {{"Direction", "Acidosis"},
          {"Primary disorder", "Metabolic"},
          {"Expected pCO2", "25.60 mmHg"},
          {"Second disorder", "none"}},
         PracticeCaseKind::SimpleMetabolic},
        {"metabolic acidosis and respiratory acidosis",
         30,
         12,
         {{"Direction", "Acidosis"},
          {"Primary disorder", "Metabolic"},
          {"Expected pCO2", "25.60 mmHg"},
          {"Second disorder", "respiratory acidosis"}},
         PracticeCaseKind::MixedMetabolic},
        {"simple metabolic alkalosis",
         48,
         34,
         {{"Direction", "Alkalosis"},
          {"Primary disorder", "Metabolic"},
          {"Expected pCO2", "48.00 mmHg"},
          {"Second disorder", "none"}},
         PracticeCaseKind::SimpleMetabolic},
        {"metabolic alkalosis and respiratory acidosis",
         48,
         30,
         {{"Direction", "Alkalosis"},
          {"Primary disorder", "Metabolic"},
          {"Expected pCO2", "44.80 mmHg"},
          {"Second disorder", "respiratory acidosis"}},
         PracticeCaseKind::MixedMetabolic},
        {"metabolic alkalosis and respiratory alkalosis",
         40,
         30,
         {{"Direction", "Alkalosis"},
          {"Primary disorder", "Metabolic"},
          {"Expected pCO2", "44.80 mmHg"},
          {"Second disorder", "respiratory alkalosis"}},
         PracticeCaseKind::MixedMetabolic},
        {"simple respiratory acidosis",
         50,
         26,
         {{"Direction", "Acidosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "25.00 mmol/L"},
          {"Expected [HCO3], chronic", "27.50 mmol/L"},
          {"Second disorder, acute", "none"},
          {"Second disorder, chronic", "none"}},
         PracticeCaseKind::SimpleRespiratory},
        // The acute and the chronic reading part: mixed only if chronic ...
        {"respiratory acidosis, chronic reading mixed",
         60,
         26,
         {{"Direction", "Acidosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "26.00 mmol/L"},
          {"Expected [HCO3], chronic", "31.00 mmol/L"},
          {"Second disorder, acute", "none"},
          {"Second disorder, chronic", "metabolic acidosis"}},
         PracticeCaseKind::MixedChronicRespiratory},
        // ... and only if acute.
        {"respiratory acidosis, acute reading mixed",
         55,
         30,
         {{"Direction", "Acidosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "25.50 mmol/L"},
          {"Expected [HCO3], chronic", "29.25 mmol/L"},
          {"Second disorder, acute", "metabolic alkalosis"},
          {"Second disorder, chronic", "none"}},
         PracticeCaseKind::MixedAcuteRespiratory},
        {"respiratory acidosis, both readings mixed",
         44,
         20,
         {{"Direction", "Acidosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "24.40 mmol/L"},
          {"Expected [HCO3], chronic", "25.40 mmol/L"},
          {"Second disorder, acute", "metabolic acidosis"},
          {"Second disorder, chronic", "metabolic acidosis"}},
         PracticeCaseKind::MixedRespiratory},
        {"simple respiratory alkalosis",
         34,
         21,
         {{"Direction", "Alkalosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "22.80 mmol/L"},
          {"Expected [HCO3], chronic", "21.00 mmol/L"},
          {"Second disorder, acute", "none"},
          {"Second disorder, chronic", "none"}},
         PracticeCaseKind::SimpleRespiratory},
        {"respiratory alkalosis, chronic reading mixed",
         20,
         20,
         {{"Direction", "Alkalosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "20.00 mmol/L"},
          {"Expected [HCO3], chronic", "14.00 mmol/L"},
          {"Second disorder, acute", "none"},
          {"Second disorder, chronic", "metabolic alkalosis"}},
         PracticeCaseKind::MixedChronicRespiratory},
        {"respiratory alkalosis, acute reading mixed",
         20,
         14,
         {{"Direction", "Alkalosis"},
          {"Primary disorder", "Respiratory"},
          {"Expected [HCO3], acute", "20.00 mmol/L"},
          {"Expected [HCO3], chronic", "14.00 mmol/L"},
          {"Second disorder, acute", "metabolic acidosis"},
          {"Second disorder, chronic", "none"}},
         PracticeCaseKind::MixedAcuteRespiratory},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const StatusWorking working = WorkOutStatus(TrialStatus(row.pCO2, row.HCO3), {});
        EXPECT_EQ(AnswersOf(PracticeSteps(working).value()), row.answers);
        EXPECT_EQ(CaseKindOf(*working.record), row.kind);
    }
}

TEST(PracticeSteps, TheCoefficientsInForceSetTheExpectedValues) {
    CompensationFactors f;
    f.metac = 1.5f;
    f.rescac = 0.4f;
    // 40 - 1.5 x 12 = 22; 24 + 0.4 x 20 = 32.
    EXPECT_EQ(RightAnswerText(StepsOf(28, 12, f)[2]), "22.00 mmHg");
    EXPECT_EQ(RightAnswerText(StepsOf(60, 26, f)[3]), "32.00 mmol/L");
}

TEST(PracticeSteps, ANumberIsRightWithinItsToleranceBothEdgesIncluded) {
    const PracticeStepKey pCO2 = StepsOf(28, 12)[2];     // 25.6 mmHg, a single 25.6000004
    const PracticeStepKey chronic = StepsOf(60, 26)[3];  // 31 mmol/L
    const PracticeStepKey acute = StepsOf(55, 30)[2];    // 25.5 mmol/L
    const struct {
        const char* name;
        const PracticeStepKey& key;
        double answer;
        bool right;
    } rows[] = {
        {"pCO2 exact", pCO2, 25.6, true},
        {"pCO2 upper edge", pCO2, 26.6, true},
        {"pCO2 lower edge", pCO2, 24.6, true},
        {"pCO2 beyond upper edge", pCO2, 26.61, false},
        {"pCO2 beyond lower edge", pCO2, 24.59, false},
        {"pCO2 rounded to whole mmHg", pCO2, 26, true},
        {"chronic upper edge", chronic, 31.5, true},
        {"chronic lower edge", chronic, 30.5, true},
        {"chronic beyond upper edge", chronic, 31.51, false},
        {"chronic beyond lower edge", chronic, 30.49, false},
        {"chronic given the acute value", chronic, 26, false},
        {"acute upper edge", acute, 26, true},
        {"acute lower edge", acute, 25, true},
        {"acute beyond", acute, 26.01, false},
        {"not a number", acute, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NumberIsRight(row.key, row.answer), row.right);
    }
    EXPECT_EQ(pCO2.tolerance, kpCO2Tolerance);
    EXPECT_EQ(acute.tolerance, kHCO3Tolerance);
    EXPECT_EQ(NumberAnswerText(acute, 25.75), "25.75 mmol/L");
}

TEST(PracticeSteps, AChoiceIsRightOnlyAsTheEngineDecided) {
    const std::vector<PracticeStepKey> steps = StepsOf(60, 26);
    EXPECT_TRUE(ChoiceIsRight(steps[0], 0));   // acidosis
    EXPECT_FALSE(ChoiceIsRight(steps[0], 1));  // alkalosis
    EXPECT_FALSE(ChoiceIsRight(steps[0], 2));  // normal
    EXPECT_TRUE(ChoiceIsRight(steps[1], 0));   // respiratory
    EXPECT_FALSE(ChoiceIsRight(steps[1], 1));
    EXPECT_TRUE(ChoiceIsRight(steps[5], 3));   // chronic: metabolic acidosis
    EXPECT_FALSE(ChoiceIsRight(steps[5], 1));  // the right direction of the wrong kind
    EXPECT_FALSE(ChoiceIsRight(steps[2], 0));  // a number step takes no choice
}

TEST(PracticeSteps, EachStepIsExplainedByTheLinesOfTheWorkingThatDecideIt) {
    const StatusWorking working = WorkOutStatus(TrialStatus(60, 26), {});
    const std::string text = WorkingText(working);
    const std::vector<PracticeStepKey> steps = PracticeSteps(working).value();
    const struct {
        PracticeStep step;
        std::vector<std::string> mustSay;
    } rows[] = {
        {PracticeStep::Direction, {"pH 7.25 is below 7.40: the acidosis rules."}},
        {PracticeStep::Primary,
         {"Metabolic hypothesis", "Respiratory hypothesis",
          "Hm = ", "Dr is larger: the primary disorder is respiratory."}},
        {PracticeStep::ExpectedHCO3Acute, {"= 26.00 mmol/L"}},
        {PracticeStep::ExpectedHCO3Chronic, {"0.35 x (pCO2 - 40)"}},
        {PracticeStep::AcuteSecondDisorder, {"da = ", "no mixed disorder"}},
        {PracticeStep::ChronicSecondDisorder,
         {"dc = ", "beyond -2: mixed with metabolic acidosis"}},
    };
    ASSERT_EQ(steps.size(), std::size(rows));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(StepName(rows[i].step));
        EXPECT_EQ(steps[i].step, rows[i].step);
        ASSERT_FALSE(steps[i].workingLines.empty());
        std::string lines;
        for (const std::string& line : steps[i].workingLines) {
            EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;  // a whole line of it
            lines += line + "\n";
        }
        for (const std::string& part : rows[i].mustSay)
            EXPECT_NE(lines.find(part), std::string::npos) << part;
    }
    // A metabolic case's second disorder is decided by the pCO2 test.
    const std::vector<PracticeStepKey> metabolic = StepsOf(30, 12);
    EXPECT_NE(metabolic[2].workingLines.at(0).find("25.60 mmHg"), std::string::npos);
    EXPECT_NE(metabolic[3].workingLines.at(0).find("Test on pCO2"), std::string::npos);
}

TEST(PracticeSteps, CasesWithoutAnAnswerToPractiseAreLeftOut) {
    BloodGasStatus normalpH{7.4f, 39.8f, 45.0f, 27.0f};  // pH 7.40, pCO2 below 55
    CompensationFactors steep;
    steep.resaal = 1.0f;  // at pCO2 16 the acute alkalosis rule expects no bicarbonate
    StatusWorking tie = WorkOutStatus(TrialStatus(60, 26), {});
    tie.record->Origin = Origin::None;
    const struct {
        const char* name;
        StatusWorking working;
    } rows[] = {
        {"pH 7.40 outside the normal point", WorkOutStatus(normalpH, {})},
        {"a zero expected bicarbonate", WorkOutStatus(TrialStatus(16, 12), steep)},
        {"no bicarbonate", WorkOutStatus(BloodGasStatus{7.4f, 40, 40, 0}, {})},
        {"both hypotheses equal", tie},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(PracticeSteps(row.working).has_value());
    }
}

TEST(PracticeSteps, TheOptionalBaseExcessStepIsTheCopenhagenReadingsOwn) {
    const StatusWorking working = WorkOutStatus(TrialStatus(28, 12), {});
    const PracticeStepKey key = BaseExcessStep(working).value();
    // 0.93 x (12 - 24.4 + 14.8 x (7.250006 - 7.40)) = -13.60 mmol/L.
    EXPECT_EQ(RightAnswerText(key), "-13.60 mmol/L");
    EXPECT_EQ(key.tolerance, kSbeTolerance);
    EXPECT_TRUE(NumberIsRight(key, -12.6));
    EXPECT_FALSE(NumberIsRight(key, -12.5));
    ASSERT_EQ(key.workingLines.size(), 2u);
    EXPECT_EQ(key.workingLines[0].rfind("SBE = 0.93 x ([HCO3] - 24.4", 0), 0u);
    EXPECT_EQ(key.workingLines[1],
              "Metabolic component: SBE -13.6 mmol/L, below -2: metabolic acidosis.");
    const StatusWorking unreadable =
        WorkOutStatus(BloodGasStatus{std::numeric_limits<float>::quiet_NaN(), 40, 40, 24}, {});
    EXPECT_FALSE(BaseExcessStep(unreadable).has_value());
}

TEST(PracticeSteps, TheNormalPointIsOneStep) {
    const std::vector<PracticeStepKey> steps =
        PracticeSteps(WorkOutStatus(BloodGasStatus{7.4f, 40, 40, 24}, {})).value();
    EXPECT_EQ(AnswersOf(steps), (StepAnswers{{"Direction", "Normal"}}));
}

// A practice case is one the steps can be asked of, drawn within the
// options; limits that admit no case say so instead of drawing for ever.
TEST(DrawPracticeCase, GivesACaseWithStepsOrSaysWhyNot) {
    const struct {
        const char* name;
        TrialOptions options;
        PracticeDraw expected;
    } rows[] = {
        {"the usual limits", TrialOptions{}, PracticeDraw::Drawn},
        {"one pair, in its pH range", TrialOptions{40, 40, 24, 24, 7.39f, 7.65f},
         PracticeDraw::Drawn},
        {"one pair, outside its pH range", TrialOptions{40, 40, 24, 24, 7.50f, 7.65f},
         PracticeDraw::NoTrialCase},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::FrozenClock clock;
        MixingRandomSource random;
        BloodGasStatus status = TrialStatus(60, 26);
        const BloodGasStatus before = status;
        EXPECT_EQ(DrawPracticeCase(status, row.options, CompensationFactors{}, clock, random),
                  row.expected);
        if (row.expected == PracticeDraw::Drawn) {
            EXPECT_TRUE(PracticeSteps(WorkOutStatus(status, CompensationFactors{})).has_value());
            EXPECT_GE(status.pCO2, row.options.minpCO2);
            EXPECT_LE(status.pCO2, row.options.maxpCO2);
        } else {
            EXPECT_EQ(status, before);
        }
    }
}

// The electrolyte steps: asked only where the electrolytes read a
// metabolic acidosis, the corrected gap only where the albumin is low, the
// delta ratio's reading among its bands, each explained by its line.
TEST(ElectrolyteSteps, FollowTheElectrolyteReading) {
    struct Row {
        const char* name;
        float pCO2, HCO3, Na, K, Cl, albumin;
        std::vector<PracticeStep> steps;
        float gap;
        int deltaChoice;  // -1: no delta step
    };
    const float kNo = kNotEntered;
    using S = PracticeStep;
    const Row rows[] = {
        // (30 - 16) / 10 = 1.4: a pure high-gap acidosis.
        {"HighGap", 28, 14, 140, 4, 100, 40, {S::AnionGap, S::DeltaReading}, 30, 2},
        // Albumin 20: the gap of 18 is 23 corrected, (23 - 16) / 10 = 0.7.
        {"LowAlbumin",
         28,
         14,
         140,
         4,
         112,
         20,
         {S::AnionGap, S::CorrectedAnionGap, S::DeltaReading},
         18,
         1},
        // No albumin given: nothing to correct; (17 - 16) / 10 = 0.1.
        {"NormalGapNoAlbumin", 28, 14, 140, 4, 113, kNo, {S::AnionGap, S::DeltaReading}, 17, 0},
        // A metabolic alkalosis: no acidosis for the gap to tell the kind of.
        {"MetabolicAlkalosis", 46, 32, 140, 3, 95, 40, {}, 16, -1},
        // No chloride: no reading.
        {"NoChloride", 28, 14, 140, 4, kNo, 40, {}, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ElectrolyteValues v = DefaultElectrolytes();
        v.Na = row.Na;
        v.K = row.K;
        v.Cl = row.Cl;
        v.albumin = row.albumin;
        const std::vector<PracticeStepKey> keys =
            ElectrolyteSteps(WorkOutStatus(TrialStatus(row.pCO2, row.HCO3), {}), v);
        std::vector<PracticeStep> steps;
        for (const PracticeStepKey& key : keys) {
            steps.push_back(key.step);
            EXPECT_FALSE(key.workingLines.empty()) << StepName(key.step);
            EXPECT_FALSE(IsPlaneStep(key.step));
        }
        EXPECT_EQ(steps, row.steps);
        if (keys.empty()) continue;
        EXPECT_FLOAT_EQ(keys.front().rightNumber, row.gap);
        EXPECT_TRUE(NumberIsRight(keys.front(), row.gap + 1.0));
        EXPECT_FALSE(NumberIsRight(keys.front(), row.gap - 1.1));
        EXPECT_EQ(keys.front().workingLines.front().rfind("Anion gap = Na + K", 0), 0u);
        const PracticeStepKey& delta = keys.back();
        ASSERT_EQ(delta.step, S::DeltaReading);
        EXPECT_EQ(delta.rightChoice, row.deltaChoice);
        EXPECT_EQ(delta.choices.size(), kDeltaBands.size());
        EXPECT_EQ(delta.workingLines.front().rfind("Delta ratio =", 0), 0u);
    }
}

}  // namespace
}  // namespace tolvane
