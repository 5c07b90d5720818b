// SPDX-License-Identifier: GPL-3.0-or-later
// --interpret with electrolytes and with kPa: the reading added to the text
// and the JSON with the keys scripts read, nothing added without them, and
// thousands of random cases checked against the gap, the albumin correction
// (Figge), the delta ratio and its bands worked out here afresh.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "cli/tests/command_line_run.h"
#include "engine/trial.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace tolvane {
namespace {

using testing::RunArguments;

QJsonObject Json(const QStringList& arguments) {
    const auto run = RunArguments(arguments);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

QStringList Case(const char* pCO2, const char* HCO3) {
    return {QStringLiteral("--interpret"), QStringLiteral("--pco2"), QString::fromLatin1(pCO2),
            QStringLiteral("--hco3"), QString::fromLatin1(HCO3)};
}

TEST(InterpretElectrolytes, WithoutElectrolytesNothingIsAdded) {
    const auto text = RunArguments(Case("26", "12"));
    EXPECT_FALSE(text.out.contains(QStringLiteral("Electrolyte"))) << text.out.toStdString();
    const QJsonObject json = Json(Case("26", "12") << QStringLiteral("--json"));
    for (const char* key :
         {"anionGap", "anionGapCorrected", "deltaRatio", "electrolytes", "pCO2kPa"})
        EXPECT_FALSE(json.contains(QString::fromLatin1(key))) << key;
}

TEST(InterpretElectrolytes, TheTextEndsInTheElectrolyteReading) {
    const auto run =
        RunArguments(Case("26", "12") << QStringLiteral("--na") << QStringLiteral("140")
                                      << QStringLiteral("--cl") << QStringLiteral("100"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("\n\nElectrolyte reading\nAnion gap = Na - (Cl + [HCO3]) = "
                                        "140 - (100 + 12) = 28 mmol/L\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral(
        "Verdict: high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis.\n")))
        << run.out.toStdString();
}

TEST(InterpretElectrolytes, JsonHasNullsWhereNothingIsRead) {
    // A metabolic alkalosis: a gap, but no correction and no delta ratio.
    const QJsonObject json =
        Json(Case("40", "30") << QStringLiteral("--na") << QStringLiteral("140")
                              << QStringLiteral("--cl") << QStringLiteral("90")
                              << QStringLiteral("--json"));
    EXPECT_EQ(json[QStringLiteral("anionGap")].toDouble(), 20.0);
    EXPECT_TRUE(json[QStringLiteral("anionGapCorrected")].isNull());
    EXPECT_TRUE(json[QStringLiteral("deltaRatio")].isNull());
    const QJsonObject e = json[QStringLiteral("electrolytes")].toObject();
    EXPECT_EQ(e[QStringLiteral("reading")].toString(),
              QStringLiteral("a high anion gap with no metabolic acidosis in this reading: look "
                             "for a hidden one"));
    EXPECT_EQ(e[QStringLiteral("lines")].toArray().first().toString(),
              QStringLiteral("Electrolyte reading"));
}

TEST(InterpretElectrolytes, TheRunsLimitsReplaceTheDefaults) {
    const QJsonObject json =
        Json(Case("26", "12") << QStringLiteral("--na") << QStringLiteral("140")
                              << QStringLiteral("--cl") << QStringLiteral("108")
                              << QStringLiteral("--gap-limit") << QStringLiteral("20")
                              << QStringLiteral("--normal-gap") << QStringLiteral("8")
                              << QStringLiteral("--json"));
    // 140 - 108 - 12 = 20: within a limit of 20; (20 - 8) / 12 = 1.
    EXPECT_EQ(json[QStringLiteral("deltaRatio")].toDouble(), 1.0);
    EXPECT_TRUE(json[QStringLiteral("electrolytes")]
                    .toObject()[QStringLiteral("reading")]
                    .toString()
                    .startsWith(QStringLiteral("normal-gap (hyperchloraemic)")));
}

TEST(InterpretKPa, PCO2IsGivenAndPrintedInKPa) {
    const auto run =
        RunArguments(Case("8", "26") << QStringLiteral("--units") << QStringLiteral("kpa"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // 8 kPa is 60.00496 mmHg, held as a single.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\npCO2 = 8.00 kPa (60. mmHg)\n")))
        << run.out.toStdString();
    const QJsonObject json =
        Json(Case("8", "26") << QStringLiteral("--units") << QStringLiteral("kpa")
                             << QStringLiteral("--json"));
    EXPECT_EQ(json[QStringLiteral("pCO2")].toDouble(), static_cast<double>(60.00496f));
    EXPECT_NEAR(json[QStringLiteral("pCO2kPa")].toDouble(), 8.0, 1e-6);
    // The same case in mmHg is read the same.
    const QJsonObject mmHg = Json(Case("60.00496", "26") << QStringLiteral("--json"));
    EXPECT_EQ(mmHg[QStringLiteral("diagnosis")], json[QStringLiteral("diagnosis")]);
}

// The reading worked out from the published rules: AG = Na (+ K) - (Cl +
// [HCO3]); AGc = AG + 0.25 x (40 - albumin g/L); read in a metabolic
// acidosis (the diagnosis names one, or SBE below -2): above 16 (20 with K)
// high, else normal; delta ratio (AGc - 12 (16 with K)) / (24 - [HCO3]) in
// the bands below 0.4, to 0.8, to 2 inclusive, above 2.
std::string ExpectedReading(bool acidosis, double gap, double limit, double normal, double HCO3,
                            double* ratio) {
    const bool high = gap > limit;
    if (!acidosis) {
        return high ? "a high anion gap with no metabolic acidosis in this reading: look for a "
                      "hidden one"
                    : "normal anion gap, no metabolic acidosis to read it in";
    }
    std::string text = high ? "high-anion-gap metabolic acidosis"
                            : "normal-gap (hyperchloraemic) metabolic acidosis";
    if (HCO3 < 24.0) {
        *ratio = (gap - normal) / (24.0 - HCO3);
        text += "; delta ratio: ";
        if (*ratio < 0.4) {
            text += "a normal-gap acidosis";
        } else if (*ratio < 0.8) {
            text += "a high-gap acidosis with a normal-gap acidosis";
        } else if (*ratio <= 2.0) {
            text += "a pure high-gap acidosis";
        } else {
            text +=
                "a high-gap acidosis with a metabolic alkalosis or a chronic respiratory "
                "acidosis";
        }
    }
    return text;
}

TEST(InterpretElectrolytesRandomCases, GapCorrectionDeltaRatioAndReadingFollowTheRules) {
    constexpr int kCases = 3000;
    TrialOptions options;
    options.maxHCO3 = 45;  // bicarbonate that fits beside a chloride in range
    tolvane::testing::FrozenClock clock(43200.0);
    MixingRandomSource random(20270104);
    std::map<std::string, int> readings;
    int refused = 0;
    for (int i = 0; i < kCases; ++i) {
        BloodGasStatus trial;
        ASSERT_TRUE(NewTrial(trial, options, clock, random));
        const int Na = 125 + static_cast<int>(random.NextUniform() * 31);  // 125-155
        const int Cl = 80 + static_cast<int>(random.NextUniform() * 41);   // 80-120
        const bool withK = i % 2 == 0;
        const double K = (30 + static_cast<int>(random.NextUniform() * 31)) / 10.0;  // 3.0-6.0
        const bool withAlbumin = i % 3 != 0;
        const int albumin = 15 + static_cast<int>(random.NextUniform() * 36);  // 15-50 g/L
        QStringList arguments = {QStringLiteral("--interpret"), QStringLiteral("--pco2"),
                                 QString::number(trial.pCO2),   QStringLiteral("--hco3"),
                                 QString::number(trial.HCO3),   QStringLiteral("--na"),
                                 QString::number(Na),           QStringLiteral("--cl"),
                                 QString::number(Cl),           QStringLiteral("--json")};
        if (withK) arguments << QStringLiteral("--k") << QString::number(K);
        if (withAlbumin) arguments << QStringLiteral("--albumin") << QString::number(albumin);
        const auto run = RunArguments(arguments);
        SCOPED_TRACE((run.out + run.err).toStdString());

        const double HCO3 = static_cast<double>(trial.HCO3);
        const double kHeld = static_cast<double>(static_cast<float>(K));
        const double gap = Na + (withK ? kHeld : 0.0) - (Cl + HCO3);
        const double corrected = gap + 0.25 * (40.0 - albumin);
        if (gap < 0.0 || (withAlbumin && corrected < 0.0)) {
            ASSERT_EQ(run.status, 2);
            ASSERT_TRUE(run.err.contains(QStringLiteral("The anion gap is negative")));
            ++refused;
            continue;
        }
        ASSERT_EQ(run.status, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        ASSERT_EQ(json[QStringLiteral("anionGap")].toDouble(), gap);
        if (withAlbumin) {
            ASSERT_DOUBLE_EQ(json[QStringLiteral("anionGapCorrected")].toDouble(), corrected);
        } else {
            ASSERT_TRUE(json[QStringLiteral("anionGapCorrected")].isNull());
        }
        const double pH = static_cast<double>(trial.pH);
        const double sbe = 0.93 * (HCO3 - 24.4 + 14.8 * (pH - 7.40));
        const bool acidosis = json[QStringLiteral("diagnosis")].toString().contains(
                                  QStringLiteral("etabolic acidosis")) ||
                              sbe < -2.0;
        double ratio = NAN;
        const std::string expected =
            ExpectedReading(acidosis, withAlbumin ? corrected : gap, withK ? 20.0 : 16.0,
                            withK ? 16.0 : 12.0, HCO3, &ratio);
        const std::string reading = json[QStringLiteral("electrolytes")]
                                        .toObject()[QStringLiteral("reading")]
                                        .toString()
                                        .toStdString();
        ASSERT_EQ(reading, expected);
        if (std::isnan(ratio)) {
            ASSERT_TRUE(json[QStringLiteral("deltaRatio")].isNull());
        } else {
            ASSERT_DOUBLE_EQ(json[QStringLiteral("deltaRatio")].toDouble(), ratio);
        }
        ++readings[reading.substr(0, reading.find(';'))];
        if (reading.find(';') != std::string::npos) ++readings[reading.substr(reading.find(';'))];
    }
    // The draw reaches every kind of reading, and a few negative gaps.
    for (const char* kind :
         {"high-anion-gap metabolic acidosis", "normal-gap (hyperchloraemic) metabolic acidosis",
          "a high anion gap with no metabolic acidosis in this reading: look for a hidden one",
          "normal anion gap, no metabolic acidosis to read it in",
          "; delta ratio: a normal-gap acidosis",
          "; delta ratio: a high-gap acidosis with a normal-gap acidosis",
          "; delta ratio: a pure high-gap acidosis",
          "; delta ratio: a high-gap acidosis with a metabolic alkalosis or a chronic "
          "respiratory acidosis"}) {
        EXPECT_GT(readings[kind], 0) << kind;
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace tolvane
