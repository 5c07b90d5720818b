// SPDX-License-Identifier: GPL-3.0-or-later
// The command line in the test process: bad arguments end in one line that
// names them and exit status 2, an inconsistent --ph in one line that says
// how far it lies, a value no body has with a warning, and a good case in the
// program's own diagnosis.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include "cli/tests/command_line_run.h"
#include "engine/consistency.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"
#include "engine/working.h"
#include "engine/working_text.h"

namespace tolvane {
namespace {

using testing::RunArguments;

QStringList Words(const char* text) {
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

struct BadArgumentRow {
    const char* name;
    const char* arguments;
    const char* named;  // how the message names the argument
};

const BadArgumentRow kBadArguments[] = {
    {"pCO2NotANumber", "--interpret --pco2 abc --hco3 26", "--pco2 'abc'"},
    {"pCO2Negative", "--interpret --pco2 -5 --hco3 26", "--pco2 '-5'"},
    {"HCO3Zero", "--interpret --pco2 60 --hco3 0", "--hco3 '0'"},
    {"HCO3Missing", "--interpret --pco2 60", "--hco3: missing"},
    {"pHBeyond14", "--interpret --pco2 60 --hco3 26 --ph 15", "--ph '15'"},
    {"pHNotFinite", "--interpret --pco2 60 --hco3 26 --ph nan", "--ph 'nan'"},
    {"ValueMissing", "--interpret --hco3 26 --pco2", "'--pco2'"},
    {"UnknownOption", "--interpret --pcoo 60 --hco3 26", "'pcoo'"},
    {"DenormalAsASingle", "--interpret --pco2 1e-45 --hco3 1e-45", "--pco2 '1e-45'"},
    {"ZeroAsASingle", "--interpret --pco2 60 --hco3 1e-300", "--hco3 '1e-300'"},
    {"ThousandAsASingle", "--interpret --pco2 999.99999999 --hco3 26", "--pco2 '999.99999999'"},
    {"QtOptionOfTheWindows", "--interpret --pco2 60 --hco3 26 -platform offscreen",
     "-platform: an option of Qt's windows; a mode opens no window and takes no Qt option"},
    {"QtOptionWithItsValue", "--export gift --cases 2 --out x.gift --style=fusion",
     "--style: an option of Qt's windows"},
    {"UnexpectedArgument", "--interpret --pco2 60 --hco3 26 extra", "'extra'"},
    {"OptionWithoutItsMode", "--pco2 60", "--pco2: only with --interpret"},
    {"NoMode", "", "no mode given (--interpret, --export, --draw)"},
    {"UnknownCoefficient", "--interpret --pco2 60 --hco3 26 --coefficients metac=1,foo=1",
     "--coefficients 'foo=1'"},
    {"CoefficientWithoutValue", "--interpret --pco2 60 --hco3 26 --coefficients metac",
     "--coefficients 'metac'"},
    {"CoefficientBelowTheTable", "--interpret --pco2 60 --hco3 26 --coefficients resaac=0",
     "--coefficients 'resaac=0'"},
    {"CoefficientAboveTheTable", "--interpret --pco2 60 --hco3 26 --coefficients rescal=2.01",
     "--coefficients 'rescal=2.01'"},
    {"CoefficientBetweenHundredths", "--interpret --pco2 60 --hco3 26 --coefficients metal=0.805",
     "--coefficients 'metal=0.805'"},
    {"CopenhagenSlopeAbove3", "--interpret --pco2 60 --hco3 26 --sbe-coefficients chronic=3.01",
     "--sbe-coefficients 'chronic=3.01'"},
    {"CopenhagenSlopeUnknown", "--interpret --pco2 60 --hco3 26 --sbe-coefficients metac=1",
     "--sbe-coefficients 'metac=1'"},
    {"ClMissingWithNa", "--interpret --pco2 26 --hco3 12 --na 140", "--cl: missing"},
    {"NaMissingWithAlbumin", "--interpret --pco2 26 --hco3 12 --cl 100 --albumin 30",
     "--na: missing"},
    {"NaBelowWhatBodiesShow", "--interpret --pco2 26 --hco3 12 --na 99 --cl 100",
     "--na '99': Na 99 mmol/L is outside what bodies show (100 to 180 mmol/L)"},
    {"ClAboveWhatBodiesShow", "--interpret --pco2 26 --hco3 12 --na 160 --cl 141",
     "--cl '141': Cl 141 mmol/L"},
    {"AlbuminInGramsPerDecilitreAbove6",
     "--interpret --pco2 26 --hco3 12 --na 140 --cl 100 --albumin 7 --albumin-unit g/dL",
     "--albumin '7': Albumin 7 g/dL is outside what bodies show (0.5 to 6 g/dL)"},
    {"AlbuminUnitUnknown",
     "--interpret --pco2 26 --hco3 12 --na 140 --cl 100 --albumin 30 --albumin-unit mg/L",
     "--albumin-unit 'mg/L'"},
    {"NegativeGap", "--interpret --pco2 26 --hco3 12 --na 120 --cl 115",
     "The anion gap is negative (-7 mmol/L)"},
    {"NormalGapNotANumber", "--interpret --pco2 26 --hco3 12 --na 140 --cl 100 --normal-gap x",
     "--normal-gap 'x'"},
    {"UnitsUnknown", "--interpret --pco2 26 --hco3 12 --units bar", "--units 'bar'"},
    {"KPaAboveWhatASingleHolds", "--interpret --pco2 200 --hco3 12 --units kpa", "--pco2 '200'"},
};

class BadArguments : public ::testing::TestWithParam<BadArgumentRow> {};

TEST_P(BadArguments, EndInOneLineNamingTheArgumentAndStatus2) {
    const BadArgumentRow& row = GetParam();
    const auto run = RunArguments(Words(row.arguments));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("tolvane: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(row.named))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Rows, BadArguments, ::testing::ValuesIn(kBadArguments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterpretCommandLine, AnInconsistentpHIsOneLineThatAsksNothingAndStatus2) {
    const auto run = RunArguments(Words("--interpret --pco2 60 --hco3 26 --ph 7.00"));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    // pH 7.00 is [H+] 100 nmol/L; 24.1 x 60 / 26 is 55.6 (pH 7.25).
    EXPECT_EQ(run.err,
              QStringLiteral("tolvane: --ph 7.00 does not fit --pco2 60 and --hco3 26: [H+] 100.0 "
                             "nmol/L from the pH against 24.1 x pCO2 / [HCO3] = 55.6 nmol/L (pH "
                             "7.25), more than 1 nmol/L apart; leave out --ph to take the pH from "
                             "pCO2 and [HCO3]\n"));
}

// Values no body has are read, each with a warning line on standard error.
struct BodyWarningRow {
    const char* name;
    const char* arguments;
    QStringList warnings;
};

const BodyWarningRow kBodyWarningRows[] = {
    {"pCO2FarBelowTheFloor",
     "--interpret --pco2 0.001 --hco3 24",
     {QStringLiteral("tolvane: warning: pH 12.00 lies outside 6.8 to 7.8, the range taught as "
                     "compatible with life; the case is read as given"),
      QStringLiteral("tolvane: warning: pCO2 0.001 mmHg lies below 10 mmHg, lower than breathing "
                     "takes it; the case is read as given")}},
    {"pHOf10.9FromItsComponents",
     "--interpret --pco2 0.5 --hco3 999 --json",
     {QStringLiteral("tolvane: warning: pH 10.92 lies outside 6.8 to 7.8, the range taught as "
                     "compatible with life; the case is read as given"),
      QStringLiteral("tolvane: warning: pCO2 0.5 mmHg lies below 10 mmHg, lower than breathing "
                     "takes it; the case is read as given")}},
    {"GivenpHBelow6.8",
     "--interpret --pco2 60 --hco3 5 --ph 6.54",
     {QStringLiteral("tolvane: warning: pH 6.54 lies outside 6.8 to 7.8, the range taught as "
                     "compatible with life; the case is read as given")}},
    {"pCO2JustBelowTheFloor",
     "--interpret --pco2 9.9 --hco3 6",
     {QStringLiteral("tolvane: warning: pCO2 9.9 mmHg lies below 10 mmHg, lower than breathing "
                     "takes it; the case is read as given")}},
    // On the limits themselves, and an ordinary case: no warning.
    {"pCO2OnTheFloor", "--interpret --pco2 10 --hco3 6", {}},
    {"pHOn7.8", "--interpret --pco2 10 --hco3 15.03 --ph 7.8", {}},
    {"OrdinaryCase", "--interpret --pco2 60 --hco3 26", {}},
};

class BodyWarnings : public ::testing::TestWithParam<BodyWarningRow> {};

TEST_P(BodyWarnings, AreOneLineEachAndTheCaseIsReadAsGiven) {
    const BodyWarningRow& row = GetParam();
    const auto run = RunArguments(Words(row.arguments));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.split(u'\n', Qt::SkipEmptyParts), row.warnings) << run.err.toStdString();
    EXPECT_FALSE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, BodyWarnings, ::testing::ValuesIn(kBodyWarningRows),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param.name).remove(u'.').toStdString();
                         });

TEST(InterpretCommandLine, AConsistentpHIsTheCasesOwn) {
    // pH 7.25 is [H+] 56.2 against 24.1 x 60 / 26 = 55.6: within 1 nmol/L.
    const auto run = RunArguments(Words("--interpret --pco2 60 --hco3 26 --ph 7.25 --json"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(json[QStringLiteral("pH")].toDouble(), static_cast<double>(7.25f));
    EXPECT_EQ(json[QStringLiteral("H")].toDouble(),
              static_cast<double>(static_cast<float>(HFromPH(7.25f))));
}

TEST(InterpretCommandLine, WithoutpHTheCaseIsATrialCase) {
    const auto run = RunArguments(Words("--interpret --pco2 30 --hco3 12 --json"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const BloodGasStatus trial = testing::TrialStatus(30, 12);
    EXPECT_EQ(json[QStringLiteral("pH")].toDouble(), static_cast<double>(trial.pH));
    EXPECT_EQ(json[QStringLiteral("H")].toDouble(), static_cast<double>(trial.H));
    EXPECT_EQ(json[QStringLiteral("diagnosis")].toString(),
              QStringLiteral("Primary Metabolic acidosis\nMixed with respiratory acidosis"));
    EXPECT_EQ(json[QStringLiteral("working")].toString().toStdString(),
              WorkingText(WorkOutStatus(trial, {})));
}

TEST(InterpretCommandLine, TheTextHasTheCaseTheDiagnosisTheWorkingAndTheCopenhagenReading) {
    const auto run = RunArguments(Words("--interpret --pco2 60 --hco3 26"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QStringList lines = run.out.split(u'\n');
    const QStringList head = {
        QStringLiteral("Case"),
        QStringLiteral("pH = 7.25"),
        QStringLiteral("[H+] = 56 nmol/L"),
        QStringLiteral("[HCO3] = 26. mmol/L"),
        QStringLiteral("pCO2 = 60. mmHg"),
        QString(),
        QStringLiteral("Diagnosis"),
        QStringLiteral("(I) Acute primary respiratory acidosis"),
        QString(),
        QStringLiteral("(II) Chronic primary respiratory acidosis"),
        QStringLiteral("Mixed with metabolic acidosis"),
        QString(),
        QStringLiteral("Working"),
        QStringLiteral("pH 7.25 is below 7.40: the acidosis rules."),
    };
    ASSERT_GT(lines.size(), head.size());
    EXPECT_EQ(lines.mid(0, head.size()), head);
    // The working ends in its diagnosis; the Copenhagen reading follows.
    const qsizetype copenhagen = lines.indexOf(QStringLiteral("Copenhagen reading"));
    ASSERT_GT(copenhagen, head.size());
    EXPECT_EQ(lines[copenhagen - 2], QStringLiteral("Mixed with metabolic acidosis"));
    EXPECT_EQ(lines[copenhagen - 1], QString());
    EXPECT_TRUE(lines[copenhagen + 1].startsWith(QStringLiteral("SBE = ")));
    EXPECT_TRUE(run.out.endsWith(
        QStringLiteral("The two readings agree: a primary respiratory acidosis (acute: expected "
                       "compensation; chronic: mixed with metabolic acidosis).\n")));
}

TEST(InterpretCommandLine, CoefficientsAreThoseOfThisRun) {
    // 39/27 under metal 0.8 is mixed with a respiratory alkalosis (expected
    // pCO2 42.4); under 0.6 (expected 41.8) it is not, as the base-excess
    // rules find. A steeper Copenhagen slope makes them part again.
    const auto standard = RunArguments(Words("--interpret --pco2 39 --hco3 27 --json"));
    const auto table =
        RunArguments(Words("--interpret --pco2 39 --hco3 27 --json --coefficients metal=0.6"));
    const auto both = RunArguments(
        Words("--interpret --pco2 39 --hco3 27 --json --coefficients metal=0.6 --sbe-coefficients "
              "alkalosis=1.2"));
    // Values, not references into the temporary objects.
    const auto field = [](const testing::CommandLineRun& run, const char* name) -> QJsonValue {
        return QJsonDocument::fromJson(run.out.toUtf8()).object()[QString::fromLatin1(name)];
    };
    const auto copenhagen = [&](const testing::CommandLineRun& run,
                                const char* name) -> QJsonValue {
        return field(run, "copenhagen").toObject()[QString::fromLatin1(name)];
    };
    CompensationFactors factors;
    factors.metal = 0.6f;
    const BloodGasStatus s = testing::TrialStatus(39, 27);
    EXPECT_EQ(field(standard, "diagnosis").toString().toStdString(), InterpretStatus(s, {}, "\n"));
    EXPECT_EQ(field(table, "diagnosis").toString().toStdString(),
              InterpretStatus(s, factors, "\n"));
    EXPECT_FALSE(copenhagen(standard, "agrees").toBool());
    EXPECT_TRUE(copenhagen(table, "agrees").toBool());
    EXPECT_FALSE(copenhagen(both, "agrees").toBool());
    EXPECT_EQ(copenhagen(both, "verdict").toString(),
              QStringLiteral("mixed with respiratory alkalosis"));
}

TEST(InterpretCommandLine, WantsTheCommandLineOnlyForItsOwnOptions) {
    const auto wants = [](std::initializer_list<const char*> words) {
        std::vector<char*> argv;
        for (const char* word : words) argv.push_back(const_cast<char*>(word));
        return WantsCommandLine(static_cast<int>(argv.size()), argv.data());
    };
    EXPECT_FALSE(wants({"tolvane"}));
    EXPECT_FALSE(wants({"tolvane", "-platform", "offscreen"}));
    EXPECT_FALSE(wants({"tolvane", "--", "--interpret"}));
    EXPECT_TRUE(wants({"tolvane", "--interpret"}));
    EXPECT_TRUE(wants({"tolvane", "--pco2=60"}));
    EXPECT_TRUE(wants({"tolvane", "-platform", "offscreen", "--version"}));
    EXPECT_TRUE(wants({"tolvane", "-h"}));
}

}  // namespace
}  // namespace tolvane
