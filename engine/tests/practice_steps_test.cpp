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

TEST(PracticeSteps, WithKPaTheExpectedpCO2IsAskedGradedAndExplainedInKPa) {
    const std::vector<PracticeStepKey> metabolic = StepsOf(28, 12);  // 25.6 mmHg = 3.413 kPa
    const PracticeStepKey kPa = InPressureUnits(metabolic[2], PressureUnits::KPa);
    EXPECT_EQ(kPa.unit, "kPa");
    EXPECT_EQ(RightAnswerText(kPa), "3.41 kPa");
    EXPECT_FLOAT_EQ(kPa.tolerance, 0.13f);  // 1 mmHg / 7.50062, to the two decimals shown
    EXPECT_EQ(StepQuestion(kPa), "Expected pCO2 for the metabolic primary (kPa)?");
    // The line that arrives at the value says it in kPa too; the others stay.
    ASSERT_EQ(kPa.workingLines.size(), metabolic[2].workingLines.size());
    int converted = 0;
    for (std::size_t i = 0; i < kPa.workingLines.size(); ++i) {
        const std::string& mmHg = metabolic[2].workingLines[i];
        if (mmHg.ends_with("= 25.60 mmHg")) {
            EXPECT_EQ(kPa.workingLines[i], mmHg + " = 3.41 kPa");
            ++converted;
        } else {
            EXPECT_EQ(kPa.workingLines[i], mmHg);
        }
    }
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(NumberAnswerText(kPa, 3.5), "3.5 kPa");
    const struct {
        const char* name;
        double answer;
        bool right;
    } rows[] = {
        {"exact", 3.41, true},
        {"upper edge", 3.54, true},
        {"lower edge", 3.28, true},
        {"beyond upper edge", 3.55, false},
        {"beyond lower edge", 3.27, false},
        {"the mmHg value typed", 25.6, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NumberIsRight(kPa, row.answer), row.right);
    }
    EXPECT_NEAR(InRulesUnit(kPa, 3.41), 25.577, 0.001);  // the map's cross in mmHg

    // Every other step, and mmHg or both units, as the rules have them.
    for (PressureUnits units : {PressureUnits::MmHg, PressureUnits::Both}) {
        const PracticeStepKey same = InPressureUnits(metabolic[2], units);
        EXPECT_EQ(RightAnswerText(same), "25.60 mmHg");
        EXPECT_EQ(same.workingLines, metabolic[2].workingLines);
        EXPECT_EQ(StepQuestion(same), StepQuestion(PracticeStep::ExpectedpCO2));
    }
    const PracticeStepKey HCO3 = InPressureUnits(StepsOf(60, 26)[2], PressureUnits::KPa);
    EXPECT_EQ(HCO3.unit, "mmol/L");
    EXPECT_EQ(InRulesUnit(HCO3, 25.5), 25.5);
}

TEST(PracticeSteps, AChoiceIsRightOnlyAsTheEngineDecided) {
    const std::vector<PracticeStepKey> steps = StepsOf(60, 26);
    EXPECT_TRUE(ChoiceIsRight(steps[0], 0));   // acidosis
    EXPECT_FALSE(ChoiceIsRight(steps[0], 1));  // alkalosis
    EXPECT_FALSE(ChoiceIsRight(steps[0], 2));  // normal
    EXPECT_TRUE(ChoiceIsRight(steps[1], 0));   // respiratory
    EXPECT_FALSE(ChoiceIsRight(steps[1], 1));
    EXPECT_TRUE(ChoiceIsRight(steps[5], 1));   // chronic: metabolic acidosis
    EXPECT_FALSE(ChoiceIsRight(steps[5], 2));  // metabolic alkalosis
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
         {"Dr = Hr - 40 = 15.38: Dr is larger: the primary disorder is respiratory.",
          "numbers: Dm = 39.30 - 40 = -0.70, Dr = 55.38 - 40 = 15.38"}},
        {PracticeStep::ExpectedHCO3Acute,
         {"expected [HCO3] = 24 + 0.1 x (60 - 40) = 26.00 mmol/L", "Hm = "}},
        {PracticeStep::ExpectedHCO3Chronic,
         {"chronic rule: expected [HCO3] = 24 + 0.35 x (60 - 40) = 31.00 mmol/L"}},
        {PracticeStep::AcuteSecondDisorder,
         {"da = ", "no mixed disorder", "numbers: 26 - 24 - (60 - 40) x 0.1 = 0.00 mmol/L"}},
        {PracticeStep::ChronicSecondDisorder,
         {"dc = ", "beyond -2: mixed with metabolic acidosis",
          "numbers: 26 - 24 - (60 - 40) x 0.35 = -5.00 mmol/L"}},
    };
    ASSERT_EQ(steps.size(), std::size(rows));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(StepName(rows[i].step));
        EXPECT_EQ(steps[i].step, rows[i].step);
        ASSERT_FALSE(steps[i].workingLines.empty());
        std::string lines;
        for (const std::string& line : steps[i].workingLines) {
            // A whole line of it, or a formula of it with the case's numbers.
            const bool own = line.rfind("With the case's numbers: ", 0) == 0 ||
                             line.rfind("Respiratory hypothesis, chronic rule: ", 0) == 0;
            EXPECT_TRUE(own || text.find(line + "\n") != std::string::npos) << line;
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

TEST(PracticeSteps, NoLineShownTellsTheAnswerOfAStepStillToCome) {
    // What each step's answer would be read from, were it shown early.
    const auto tells = [](const PracticeStepKey& key, const std::string& shown) {
        switch (key.step) {
            case PracticeStep::Direction:
                return shown.find(" rules.") != std::string::npos;
            case PracticeStep::Primary:
                return shown.find("the primary disorder is") != std::string::npos;
            case PracticeStep::SecondDisorder:
            case PracticeStep::AcuteSecondDisorder:
            case PracticeStep::ChronicSecondDisorder:
                return shown.find(key.workingLines.front().substr(0, 10)) != std::string::npos;
            default:
                return shown.find(RightAnswerText(key)) != std::string::npos;
        }
    };
    const struct {
        const char* name;
        float pCO2;
        float HCO3;
    } rows[] = {
        {"metabolic acidosis", 28, 12},    {"metabolic alkalosis, mixed", 40, 30},
        {"respiratory acidosis", 60, 26},  {"respiratory acidosis, high pCO2", 82, 30},
        {"respiratory alkalosis", 25, 20}, {"respiratory alkalosis, acute mixed", 20, 14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<PracticeStepKey> steps = StepsOf(row.pCO2, row.HCO3);
        for (std::size_t answered = 0; answered <= steps.size(); ++answered) {
            std::string shown;
            for (const std::string& line : ShownWorkingLines(steps, answered)) shown += line + "\n";
            for (std::size_t later = answered; later < steps.size(); ++later) {
                EXPECT_FALSE(tells(steps[later], shown))
                    << StepName(steps[later].step) << " told after " << answered << ":\n"
                    << shown;
            }
            for (std::size_t earlier = 0; earlier < answered; ++earlier) {
                for (const std::string& line : steps[earlier].workingLines)
                    EXPECT_NE(shown.find(line), std::string::npos) << line;
            }
        }
    }
}

TEST(PracticeSteps, ASecondDisorderIsOfferedOnlyOfTheOtherKindThanThePrimary) {
    // A respiratory acidosis beside a respiratory primary is no reading.
    const std::vector<std::string> respiratory{"none", "respiratory acidosis",
                                               "respiratory alkalosis"};
    const std::vector<std::string> metabolic{"none", "metabolic acidosis", "metabolic alkalosis"};
    const struct {
        const char* name;
        float pCO2;
        float HCO3;
        std::vector<std::string> choices;
    } rows[] = {
        {"metabolic acidosis", 30, 12, respiratory},
        {"metabolic alkalosis", 40, 30, respiratory},
        {"respiratory acidosis", 60, 26, metabolic},
        {"respiratory alkalosis", 20, 14, metabolic},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const PracticeStepKey& key : StepsOf(row.pCO2, row.HCO3)) {
            if (key.step == PracticeStep::SecondDisorder ||
                key.step == PracticeStep::AcuteSecondDisorder ||
                key.step == PracticeStep::ChronicSecondDisorder) {
                EXPECT_EQ(key.choices, row.choices) << StepName(key.step);
            }
        }
    }
}

TEST(PracticeSteps, TheDecidingLineOfAStepIsTheOneThatArrivesAtItsAnswer) {
    const std::vector<PracticeStepKey> respiratory = StepsOf(60, 26);
    const std::vector<PracticeStepKey> metabolic = StepsOf(28, 12);
    const struct {
        const char* name;
        const PracticeStepKey& key;
        std::string starts;
    } rows[] = {
        {"direction", respiratory[0], "pH 7.25 is below 7.40"},
        {"primary", respiratory[1], "Dm = Hm - 40 = -0.70, Dr = Hr - 40 = 15.38"},
        {"acute [HCO3], after the metabolic hypothesis", respiratory[2],
         "Respiratory hypothesis, acute rule: expected [HCO3] = 24 + 0.1 x (60 - 40) = 26.00"},
        {"chronic [HCO3]", respiratory[3], "Respiratory hypothesis, chronic rule:"},
        {"chronic reading", respiratory[5], "Chronic test on [HCO3]: dc ="},
        {"expected pCO2", metabolic[2], "Metabolic hypothesis: expected pCO2 = 40 - 1.2 x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecidingLine(row.key).rfind(row.starts, 0), 0u) << DecidingLine(row.key);
    }
}

TEST(PracticeSteps, NormalIsOfferedOnlyWhereTheProgramCanReadIt) {
    const struct {
        const char* name;
        BloodGasStatus status;
        std::vector<std::string> choices;
        std::string right;
    } rows[] = {
        {"an acidosis", TrialStatus(28, 12), {"Acidosis", "Alkalosis"}, "Acidosis"},
        // 7.396 looks like 7.40 to two decimals: no normal reading for it.
        {"just below 7.40", TrialStatus(40, 24), {"Acidosis", "Alkalosis"}, "Acidosis"},
        {"the normal point",
         {7.4f, 40.0f, 40.0f, 24.0f},
         {"Acidosis", "Alkalosis", "Normal"},
         "Normal"},
        {"pH 7.40 with pCO2 60",
         {7.4f, 39.8f, 60.0f, 36.0f},
         {"Acidosis", "Alkalosis", "Normal"},
         "Acidosis"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PracticeStepKey key = PracticeSteps(WorkOutStatus(row.status, {})).value().at(0);
        EXPECT_EQ(key.choices, row.choices);
        EXPECT_EQ(RightAnswerText(key), row.right);
        // The question states the program's split, and why normal is missing.
        EXPECT_NE(key.question.find("splits at pH 7.40"), std::string::npos) << key.question;
        EXPECT_EQ(key.question.find("normal is not a choice") != std::string::npos,
                  row.choices.size() == 2)
            << key.question;
    }
}

TEST(PracticeSteps, TheChronicExpectationShowsItsFormulaWithTheCasesNumbers) {
    const struct {
        const char* name;
        float pCO2;
        float HCO3;
        std::string line;
    } rows[] = {
        {"acidosis", 82, 30,
         "Respiratory hypothesis, chronic rule: expected [HCO3] = 24 + 0.35 x (82 - 40) = 38.70 "
         "mmol/L"},
        {"alkalosis", 20, 20,
         "Respiratory hypothesis, chronic rule: expected [HCO3] = 24 - 0.5 x (40 - 20) = 14.00 "
         "mmol/L"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PracticeStepKey chronic = StepsOf(row.pCO2, row.HCO3)[3];
        ASSERT_EQ(chronic.step, PracticeStep::ExpectedHCO3Chronic);
        EXPECT_EQ(chronic.workingLines, std::vector<std::string>{row.line});
    }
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
