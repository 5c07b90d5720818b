// SPDX-License-Identifier: GPL-3.0-or-later
// --interpret --json over thousands of random trial cases, its SBE and its
// Copenhagen verdict checked against the published formulas worked out here
// afresh: the SBE of Van Slyke's equation, the normal ranges (SBE -2 to +2
// mmol/L, pCO2 35 to 45 mmHg, pH 7.35 to 7.45), and the four rules with bands
// of 3 mmHg and 2 mmol/L.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tests/command_line_run.h"
#include "engine/interpretation.h"
#include "engine/trial.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace tolvane {
namespace {

using testing::RunArguments;

constexpr int kCases = 3000;

// The slopes of the four rules, as given to --sbe-coefficients.
struct Slopes {
    double acidosis = 1.0, alkalosis = 0.6, acute = 0.0, chronic = 0.4;
};

// A second disorder named from how far the observed value lies from its
// expectation; `moreIs` names what an excess points to. Past what bodies do
// the compensation stops at the limit: a value farther than the band from the
// limit on the body's side, or farther than the band beyond the expectation,
// is a second disorder, and between the two none is judged.
std::string Compare(double observed, double expected, double band, double lowest, double highest,
                    const std::string& moreIs, const std::string& lessIs) {
    const std::string atLimit = ", judged against the body's limit";
    const std::string beyond = ", beyond an expectation past the body's limit";
    const std::string outside = "expectation outside what bodies do";
    if (expected < lowest) {
        if (observed - lowest > band) return "mixed with " + moreIs + atLimit;
        if (observed - expected < -band) return "mixed with " + lessIs + beyond;
        return outside;
    }
    if (expected > highest) {
        if (highest - observed > band) return "mixed with " + lessIs + atLimit;
        if (observed - expected > band) return "mixed with " + moreIs + beyond;
        return outside;
    }
    if (!(expected >= lowest && expected <= highest)) return outside;
    const double excess = observed - expected;
    if (excess > band) return "mixed with " + moreIs;
    if (excess < -band) return "mixed with " + lessIs;
    return "expected compensation";
}

// The Copenhagen verdict from pH, pCO2 and SBE, written from the rules as
// the literature states them.
std::string ExpectedVerdict(float pH, double pCO2, double sbe, const Slopes& k) {
    const bool acidaemia = pH < 7.4f;
    const bool alkalaemia = pH > 7.4f;
    const bool baseDeficit = sbe<-2.0, baseExcess = sbe> 2.0;
    const bool hypercapnia = pCO2 > 45.0, hypocapnia = pCO2 < 35.0;
    if (!baseDeficit && !baseExcess && !hypercapnia && !hypocapnia) {
        // The pH's own normal range, 7.35 to 7.45.
        if (pH < 7.35f)
            return "acidaemia with both components at the edge of their ranges, no primary";
        if (pH > 7.45f)
            return "alkalaemia with both components at the edge of their ranges, no primary";
        return "normal acid-base balance";
    }
    if (!acidaemia && !alkalaemia) return "pH exactly 7.40, no primary";
    const bool metabolic = acidaemia ? baseDeficit : baseExcess;
    const bool respiratory = acidaemia ? hypercapnia : hypocapnia;
    if (metabolic && respiratory) return "combined disorder, no compensation to judge";
    if (metabolic) {
        const double slope = acidaemia ? k.acidosis : k.alkalosis;
        return Compare(pCO2, 40.0 + slope * sbe, 3.0, 10.0, 55.0, "respiratory acidosis",
                       "respiratory alkalosis");
    }
    if (respiratory) {
        const auto rule = [&](double slope) {
            return Compare(sbe, slope * (pCO2 - 40.0), 2.0, -30.0, 30.0, "metabolic alkalosis",
                           "metabolic acidosis");
        };
        return "acute: " + rule(k.acute) + "; chronic: " + rule(k.chronic);
    }
    return "abnormal component against the pH, no primary";
}

TEST(InterpretRandomCases, SbeAndVerdictFollowThePublishedFormulas) {
    TrialOptions options;  // the default limits: pCO2 10-150, [HCO3] 1-150, pH 6.95-7.65
    tolvane::testing::FrozenClock clock(36000.0);
    MixingRandomSource random(20261220);
    std::map<std::string, int> verdicts;
    for (int i = 0; i < kCases; ++i) {
        BloodGasStatus trial;
        ASSERT_TRUE(NewTrial(trial, options, clock, random));
        // Every third case with slopes of its own, from the table of hundredths.
        Slopes k;
        QStringList arguments = {QStringLiteral("--interpret"), QStringLiteral("--pco2"),
                                 QString::number(trial.pCO2),   QStringLiteral("--hco3"),
                                 QString::number(trial.HCO3),   QStringLiteral("--json")};
        if (i % 3 == 0) {
            k.acidosis = (50 + i % 101) / 100.0;
            k.alkalosis = (30 + i % 61) / 100.0;
            k.acute = (i % 21) / 100.0;
            k.chronic = (20 + i % 41) / 100.0;
            arguments << QStringLiteral("--sbe-coefficients")
                      << QStringLiteral("acidosis=%1,alkalosis=%2,acute=%3,chronic=%4")
                             .arg(k.acidosis)
                             .arg(k.alkalosis)
                             .arg(k.acute)
                             .arg(k.chronic);
        }
        const auto run = RunArguments(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        SCOPED_TRACE(run.out.toStdString());

        // The case as the trial generator makes it, each value the single held.
        ASSERT_EQ(json[QStringLiteral("pH")].toDouble(), static_cast<double>(trial.pH));
        ASSERT_EQ(json[QStringLiteral("H")].toDouble(), static_cast<double>(trial.H));
        ASSERT_EQ(json[QStringLiteral("pCO2")].toDouble(), static_cast<double>(trial.pCO2));
        ASSERT_EQ(json[QStringLiteral("HCO3")].toDouble(), static_cast<double>(trial.HCO3));
        EXPECT_EQ(json[QStringLiteral("diagnosis")].toString().toStdString(),
                  InterpretStatus(trial, {}, "\n"));

        const double pH = json[QStringLiteral("pH")].toDouble();
        const double HCO3 = json[QStringLiteral("HCO3")].toDouble();
        const double sbe = 0.93 * (HCO3 - 24.4 + 14.8 * (pH - 7.40));
        const double printed = json[QStringLiteral("sbe")].toDouble();
        ASSERT_DOUBLE_EQ(printed, sbe);

        const std::string verdict = json[QStringLiteral("copenhagen")]
                                        .toObject()[QStringLiteral("verdict")]
                                        .toString()
                                        .toStdString();
        ASSERT_EQ(verdict, ExpectedVerdict(trial.pH, trial.pCO2, sbe, k));
        ++verdicts[verdict.substr(0, verdict.find(';'))];
    }
    // The draw reaches every kind of finding the default limits allow.
    for (const char* kind :
         {"normal acid-base balance", "expected compensation", "mixed with respiratory acidosis",
          "mixed with respiratory alkalosis", "acute: expected compensation",
          "acute: mixed with metabolic acidosis", "acute: mixed with metabolic alkalosis",
          "combined disorder, no compensation to judge", "expectation outside what bodies do",
          "mixed with respiratory alkalosis, judged against the body's limit",
          "mixed with respiratory acidosis, beyond an expectation past the body's limit",
          "alkalaemia with both components at the edge of their ranges, no primary"}) {
        EXPECT_GT(verdicts[kind], 0) << kind;
    }
}

}  // namespace
}  // namespace tolvane
