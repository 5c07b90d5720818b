// SPDX-License-Identifier: GPL-3.0-or-later
// --draw in the test process: one JSON object a line with exactly the keys
// of a case, the same lines for the same seed and a longer run beginning
// with a shorter one, the kinds asked for, and bad arguments named.
#include "cli/draw_mode.h"

#include <gtest/gtest.h>

#include <set>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "cli/tests/command_line_run.h"
#include "engine/case_bank.h"
#include "engine/diagnosis.h"
#include "engine/trial.h"
#include "engine/working.h"

namespace tolvane {
namespace {

using testing::RunArguments;

QStringList Lines(const QString& out) { return out.split(u'\n', Qt::SkipEmptyParts); }

std::set<QString> Keys(const QJsonObject& json) {
    const QStringList keys = json.keys();
    return {keys.begin(), keys.end()};
}

TEST(DrawMode, BankCasesHaveTheirKeysAndTheProgramsDiagnosis) {
    const auto run = RunArguments({"--draw", "200", "--seed", "5", "--json"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 200);
    const std::set<QString> withAlbumin = {"pH", "H",       "pCO2", "HCO3",     "Na",       "K",
                                           "Cl", "albumin", "kind", "clinical", "diagnosis"};
    std::set<QString> withoutAlbumin = withAlbumin;
    withoutAlbumin.erase("albumin");
    int albumins = 0;
    for (const QString& line : lines) {
        const QJsonObject json = QJsonDocument::fromJson(line.toUtf8()).object();
        const std::set<QString> keys = Keys(json);
        EXPECT_TRUE(keys == withAlbumin || keys == withoutAlbumin) << line.toStdString();
        albumins += json.contains("albumin") ? 1 : 0;
        EXPECT_FALSE(json["clinical"].toString().isEmpty());
        // The diagnosis is the program's for the values written.
        const BloodGasStatus status = TrialCase(static_cast<float>(json["pCO2"].toDouble()),
                                                static_cast<float>(json["HCO3"].toDouble()));
        EXPECT_FLOAT_EQ(status.pH, static_cast<float>(json["pH"].toDouble()));
        EXPECT_EQ(json["diagnosis"].toString().toStdString(),
                  GetDiagnos(*WorkOutStatus(status, {}).record, "\n"));
    }
    EXPECT_GT(albumins, 0);
    EXPECT_LT(albumins, 200);
}

TEST(DrawMode, OneSeedOneSetAndALongerRunBeginsWithTheShorter) {
    const auto shorter = RunArguments({"--draw", "30", "--seed", "77", "--json"});
    const auto longer = RunArguments({"--draw", "60", "--seed", "77", "--json"});
    const auto other = RunArguments({"--draw", "30", "--seed", "78", "--json"});
    EXPECT_EQ(Lines(longer.out).mid(0, 30), Lines(shorter.out));
    EXPECT_NE(Lines(other.out), Lines(shorter.out));
}

TEST(DrawMode, KindsAndSourceAreThoseAsked) {
    const auto run =
        RunArguments({"--draw", "100", "--seed", "1", "--json", "--kinds",
                      "acute-respiratory-alkalosis,normal-gap-acidosis", "--clinical", "off"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
    std::set<QString> kinds;
    for (const QString& line : Lines(run.out)) {
        const QJsonObject json = QJsonDocument::fromJson(line.toUtf8()).object();
        kinds.insert(json["kind"].toString());
        EXPECT_EQ(json["clinical"].toString(), QString());
    }
    EXPECT_EQ(kinds, (std::set<QString>{"acute-respiratory-alkalosis", "normal-gap-acidosis"}));

    // Within the Options limits: Trial's values, no electrolytes, the kind
    // the blood gas reads as.
    const auto options =
        RunArguments({"--draw", "50", "--seed", "1", "--json", "--cases-from", "options"});
    ASSERT_EQ(options.status, kExitSuccess) << options.err.toStdString();
    bool beyondTheBank = false;
    for (const QString& line : Lines(options.out)) {
        const QJsonObject json = QJsonDocument::fromJson(line.toUtf8()).object();
        EXPECT_EQ(Keys(json),
                  (std::set<QString>{"pH", "H", "pCO2", "HCO3", "kind", "clinical", "diagnosis"}));
        beyondTheBank = beyondTheBank || json["HCO3"].toDouble() > kBankHCO3.maximum ||
                        json["pCO2"].toDouble() > kBankpCO2.maximum;
    }
    EXPECT_TRUE(beyondTheBank);
}

TEST(DrawMode, BadArgumentsAreNamed) {
    struct Row {
        QStringList arguments;
        const char* message;
    } rows[] = {
        {{"--draw", "0", "--seed", "1", "--json"},
         "tolvane: --draw '0': must be a whole number from 1 to 1000000\n"},
        {{"--draw", "3", "--json"}, "tolvane: --seed: missing\n"},
        {{"--draw", "3", "--seed", "1"},
         "tolvane: --json: missing (the cases are written as JSON)\n"},
        {{"--draw", "3", "--seed", "1", "--json", "--cases-from", "trial"},
         "tolvane: --cases-from 'trial': must be bank or options\n"},
        {{"--draw", "3", "--seed", "1", "--json", "--cases-from", "options", "--kinds", "all"},
         "tolvane: --kinds: only with --cases-from bank\n"},
        {{"--draw", "3", "--seed", "1", "--json", "--kinds", "high-gap-acidosis=0"},
         "tolvane: --kinds no kind of case has a weight above 0\n"},
        {{"--draw", "3", "--seed", "1", "--json", "--clinical", "yes"},
         "tolvane: --clinical 'yes': must be on or off\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const auto run = RunArguments(row.arguments);
        EXPECT_EQ(run.status, kExitBadArguments);
        EXPECT_EQ(run.err.toStdString(), row.message);
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
}  // namespace tolvane
