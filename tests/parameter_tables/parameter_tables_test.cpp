// SPDX-License-Identifier: GPL-3.0-or-later
// Every front end of the parameter tables against the tables: the windows'
// controls (range, step, places, default, name), the command line (what it
// takes and what it refuses, and its --help), the manual page and the help
// pages the rows point to. A range set in a window is taken by the command
// line, whole: nothing a window sets is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <QCommandLineOption>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QValidator>

#include "cli/command_line_modes.h"
#include "cli/parameter_list.h"
#include "cli/tests/command_line_run.h"
#include "dialogs/compensation_table_window.h"
#include "dialogs/export_exam_window.h"
#include "engine/compensation.h"
#include "engine/copenhagen.h"
#include "engine/state.h"
#include "map/copenhagen_coefficients_window.h"
#include "output/exam_set.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "tests/parameter_tables/manual_page_reading.h"

namespace tolvane {
namespace {

using testing::Child;
using testing::RunArguments;
using testing::SourceText;

QString Str(std::string_view text) { return ParameterText(text); }

// A number as a user types it: 1.2, not the single's 1.2000000476837158.
QString Num(double value) { return QString::number(value, 'g', 6); }

// "key=value".
QString Entry(std::string_view key, double value) {
    return Str(key) + QStringLiteral("=") + Num(value);
}

QStringList Words(const QString& text) { return text.split(u' ', Qt::SkipEmptyParts); }

class ParameterTables : public ::testing::Test {
protected:
    void SetUp() override { AppState = SharedState{}; }
    void TearDown() override { AppState = SharedState{}; }
    testing::ScopedDesktopFakes fakes;
    QWidget owner;
};

// The description of an option of a mode, as --help gives it.
QString HelpOf(const char* mode, const char* option) {
    for (const CommandLineMode& m : CommandLineModes()) {
        if (!m.selector.names().contains(QString::fromLatin1(mode))) continue;
        for (const QCommandLineOption& o : m.options) {
            if (o.names().contains(QString::fromLatin1(option))) return o.description();
        }
    }
    ADD_FAILURE() << "--" << option << " is no option of --" << mode;
    return {};
}

// The numbers after "default" and "defaults ... and ...", in order.
QStringList DefaultsIn(const QString& text) {
    static const QRegularExpression kDefaults(
        QStringLiteral("\\bdefaults? ([0-9.]+)(?: and ([0-9.]+))?"));
    QStringList numbers;
    for (auto match = kDefaults.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        numbers << m.captured(1);
        if (m.hasCaptured(2)) numbers << m.captured(2);
    }
    return numbers;
}

template <class Rows>
QStringList TableDefaults(const Rows& rows) {
    QStringList numbers;
    for (const auto& row : rows) numbers << ParameterNumber(row.defaultValue);
    return numbers;
}

const testing::ManualEntry* ManualEntryOf(const char* mode, const char* option) {
    static const testing::ManualPage page =
        testing::ReadManualPage(SourceText(QStringLiteral("packaging/tolvane.1.in")));
    const testing::ManualEntry* entry =
        page.Entry(QString::fromLatin1(mode), QString::fromLatin1(option));
    EXPECT_NE(entry, nullptr) << "the manual page has no entry --" << option << " of --" << mode;
    return entry;
}

// --- The compensation coefficients ---------------------------------------

TEST_F(ParameterTables, CompensationTableScalesAreTheCoefficientRows) {
    CompFrm window(&owner);
    for (const CoefficientRow& row : kCoefficientTable) {
        SCOPED_TRACE(std::string(row.key));
        const std::string key(row.key);
        auto* scale = Child<QScrollBar>(window, key + "hsb");
        ASSERT_NE(scale, nullptr);
        // The scale runs in hundredths.
        EXPECT_EQ(scale->minimum(), std::lround(row.minimum * 100));
        EXPECT_EQ(scale->maximum(), std::lround(row.maximum * 100));
        EXPECT_EQ(scale->singleStep(), std::lround(row.step * 100));
        EXPECT_EQ(scale->value(), std::lround(row.defaultValue * 100));
        EXPECT_EQ(scale->accessibleName(), Str(row.name) + QStringLiteral(" coefficient scale"));
        EXPECT_EQ(Child<QLabel>(window, key + "lbl")->text(), ParameterNumber(row.defaultValue));
        EXPECT_EQ(kDefaultFactors.*row.field, static_cast<float>(row.defaultValue));
    }
    // Default brings every scale back to its row's default.
    for (const CoefficientRow& row : kCoefficientTable) AppState.Factors.*row.field = 0.07f;
    window.Load();
    Child<QPushButton>(window, "Command2")->click();
    for (const CoefficientRow& row : kCoefficientTable) {
        EXPECT_EQ(Child<QScrollBar>(window, std::string(row.key) + "hsb")->value(),
                  std::lround(row.defaultValue * 100))
            << row.key;
    }
}

TEST_F(ParameterTables, CommandLineTakesTheCoefficientScalesWholeAndNothingBeyond) {
    const QStringList interpret = Words(QStringLiteral("--interpret --pco2 60 --hco3 26"));
    for (const CoefficientRow& row : kCoefficientTable) {
        SCOPED_TRACE(std::string(row.key));
        const auto run = [&](double value) {
            return RunArguments(
                interpret + QStringList{QStringLiteral("--coefficients"), Entry(row.key, value)});
        };
        // Both ends and a step within them, as the scale stops there.
        for (double value : {row.minimum, row.minimum + row.step, row.maximum - row.step,
                             row.maximum, row.defaultValue}) {
            EXPECT_EQ(run(value).status, 0) << value;
        }
        // A step beyond either end, and between two steps.
        for (double value :
             {row.minimum - row.step, row.maximum + row.step, row.minimum + row.step / 2}) {
            const auto refused = run(value);
            EXPECT_EQ(refused.status, 2) << value;
            EXPECT_TRUE(
                refused.err.contains(QStringLiteral("from %1 to %2 in steps of %3")
                                         .arg(Num(row.minimum), Num(row.maximum), Num(row.step))))
                << refused.err.toStdString();
        }
    }
}

TEST_F(ParameterTables, HelpAndManualPageGiveTheCoefficientKeysDefaultsAndRange) {
    const QString help = HelpOf("interpret", "coefficients");
    const testing::ManualEntry* manual = ManualEntryOf("interpret", "coefficients");
    ASSERT_NE(manual, nullptr);
    for (const CoefficientRow& row : kCoefficientTable) {
        EXPECT_TRUE(Words(help.section(u'(', 0, 0).replace(u',', u' ')).contains(Str(row.key)))
            << row.key;
        EXPECT_TRUE(manual->text.contains(
            QStringLiteral("%1 (default %2)").arg(Str(row.key), ParameterNumber(row.defaultValue))))
            << row.key << ": " << manual->text.toStdString();
        EXPECT_TRUE(manual->text.contains(ParameterRange(row, ValueGrain::WholeSteps)));
    }
}

// --- The Copenhagen slopes ------------------------------------------------

QDoubleSpinBox* SlopeSpin(const QWidget& window, const SlopeRow& row) {
    for (auto* spin : window.findChildren<QDoubleSpinBox*>()) {
        if (spin->accessibleName() == Str(row.name) + QStringLiteral(" slope")) return spin;
    }
    ADD_FAILURE() << "no spin box named " << row.name << " slope";
    return nullptr;
}

TEST_F(ParameterTables, CopenhagenCoefficientsSpinsAreTheSlopeRows) {
    AppState.Copenhagen = CopenhagenCoefficients{2.5, 2.5, 2.5, 2.5};
    CopenhagenCoefficientsWindow window(&owner);
    for (const SlopeRow& row : kSlopeTable) {
        SCOPED_TRACE(std::string(row.key));
        QDoubleSpinBox* spin = SlopeSpin(window, row);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->minimum(), row.minimum);
        EXPECT_EQ(spin->maximum(), row.maximum);
        EXPECT_EQ(spin->singleStep(), row.step);
        EXPECT_EQ(spin->decimals(), StepPlaces(row.step));
        // Loaded from the state: the window shows a value above 2 as it is.
        EXPECT_EQ(spin->value(), 2.5);
    }
    Child<QPushButton>(window, "copenhagenDefault")->click();
    for (const SlopeRow& row : kSlopeTable) {
        const QDoubleSpinBox* spin = SlopeSpin(window, row);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value(), row.defaultValue) << row.key;
        EXPECT_EQ(kDefaultCopenhagen.*row.field, row.defaultValue) << row.key;
    }
}

TEST_F(ParameterTables, CommandLineTakesEverySlopeTheWindowSets) {
    const QStringList interpret = Words(QStringLiteral("--interpret --pco2 60 --hco3 26"));
    for (const SlopeRow& row : kSlopeTable) {
        SCOPED_TRACE(std::string(row.key));
        const double place = std::pow(10.0, -StepPlaces(row.step));
        const auto run = [&](double value) {
            return RunArguments(interpret + QStringList{QStringLiteral("--sbe-coefficients"),
                                                        Entry(row.key, value)});
        };
        // Every value the spin box takes: its ends, and one place from them.
        for (double value : {row.minimum, row.minimum + place, row.maximum - place, row.maximum,
                             row.defaultValue}) {
            EXPECT_EQ(run(value).status, 0) << value;
        }
        for (double value : {row.minimum - place, row.maximum + place}) {
            const auto refused = run(value);
            EXPECT_EQ(refused.status, 2) << value;
            EXPECT_TRUE(refused.err.contains(
                QStringLiteral("from %1 to %2").arg(Num(row.minimum), Num(row.maximum))))
                << refused.err.toStdString();
        }
    }
}

TEST_F(ParameterTables, HelpAndManualPageGiveTheSlopeKeysDefaultsAndRange) {
    const QString help = HelpOf("interpret", "sbe-coefficients");
    const testing::ManualEntry* manual = ManualEntryOf("interpret", "sbe-coefficients");
    ASSERT_NE(manual, nullptr);
    // The defaults in the order of the rows, so that none stands by another's key.
    EXPECT_EQ(DefaultsIn(help), TableDefaults(kSlopeTable)) << help.toStdString();
    EXPECT_EQ(DefaultsIn(manual->text), TableDefaults(kSlopeTable)) << manual->text.toStdString();
    int at = 0;
    for (const SlopeRow& row : kSlopeTable) {
        const int next =
            help.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(Str(row.key))), at);
        EXPECT_GE(next, at) << row.key << " out of order in: " << help.toStdString();
        at = std::max(at, next);
        EXPECT_TRUE(Words(manual->text).contains(Str(row.key))) << row.key;
        EXPECT_TRUE(
            manual->text.contains(QStringLiteral("each ") + ParameterRange(row, ValueGrain::Any)));
    }
    // The help page's command-line paragraph says the same range.
    const QString page = SourceText(QStringLiteral("help/orvik.hlp/copenhagen.html"));
    EXPECT_TRUE(page.contains(
        QStringLiteral("(each %1)").arg(ParameterRange(kSlopeTable[0], ValueGrain::Any))));
}

// --- The exam export -----------------------------------------------------

// The tolerance spin box whose form label is the row's name.
QDoubleSpinBox* ToleranceSpin(const QWidget& window, const ExamToleranceRow& row) {
    for (auto* form : window.findChildren<QFormLayout*>()) {
        for (auto* spin : window.findChildren<QDoubleSpinBox*>()) {
            const auto* label = qobject_cast<QLabel*>(form->labelForField(spin));
            if (label != nullptr && label->text() == Str(row.name) + QStringLiteral(":"))
                return spin;
        }
    }
    ADD_FAILURE() << "no spin box captioned " << row.name;
    return nullptr;
}

TEST_F(ParameterTables, ExportWindowControlsAreTheExamRows) {
    ExportExamWindow window(&owner);
    auto* cases = Child<QSpinBox>(window, "casesSpin");
    ASSERT_NE(cases, nullptr);
    EXPECT_EQ(cases->minimum(), kExamCasesRow.minimum);
    EXPECT_EQ(cases->maximum(), kExamCasesRow.maximum);
    for (const ExamToleranceRow& row : kExamToleranceTable) {
        SCOPED_TRACE(std::string(row.key));
        const QDoubleSpinBox* spin = ToleranceSpin(window, row);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->minimum(), row.minimum);
        EXPECT_EQ(spin->maximum(), row.maximum);
        EXPECT_EQ(spin->singleStep(), row.step);
        EXPECT_EQ(spin->decimals(), StepPlaces(row.step));
        EXPECT_EQ(spin->value(), row.defaultValue);
        EXPECT_EQ(spin->suffix(), QStringLiteral(" ") + Str(row.unit));
    }
    // Every seed the program draws can be typed back.
    const QValidator* seed = Child<QLineEdit>(window, "seedEdit")->validator();
    ASSERT_NE(seed, nullptr);
    QString digits(kExamSeedDigits, u'9');
    int position = 0;
    EXPECT_EQ(seed->validate(digits, position), QValidator::Acceptable);
    for (int draw = 0; draw < 200; ++draw) {
        QString drawn = QString::number(NewExamSeed());
        EXPECT_EQ(seed->validate(drawn, position), QValidator::Acceptable) << drawn.toStdString();
    }
}

TEST_F(ParameterTables, CommandLineTakesTheWindowsCasesAndTolerancesAndNothingBeyond) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList exportOne = Words(QStringLiteral("--export gift --cases 1 --out")) +
                                  QStringList{folder.filePath(QStringLiteral("set.gift"))};
    for (const ExamToleranceRow& row : kExamToleranceTable) {
        SCOPED_TRACE(std::string(row.key));
        const auto run = [&](double value) {
            return RunArguments(exportOne +
                                QStringList{QStringLiteral("--tolerances"), Entry(row.key, value)});
        };
        const double place = std::pow(10.0, -StepPlaces(row.step));
        for (double value : {row.minimum, row.minimum + place, row.maximum, row.defaultValue})
            EXPECT_EQ(run(value).status, 0) << value;
        for (double value : {row.minimum - place, row.maximum + place}) {
            const auto refused = run(value);
            EXPECT_EQ(refused.status, 2) << value;
            EXPECT_TRUE(refused.err.contains(ParameterRange(row, ValueGrain::Any)))
                << refused.err.toStdString();
        }
    }
    // The number of cases: a bad --parts after --cases is the first fault
    // named when --cases itself is taken.
    const auto cases = [&](int n) {
        return RunArguments(
            Words(QStringLiteral("--export gift --out x.gift --parts none --cases")) +
            QStringList{QString::number(n)});
    };
    const int fewest = static_cast<int>(kExamCasesRow.minimum);
    const int most = static_cast<int>(kExamCasesRow.maximum);
    for (int n : {fewest, most}) EXPECT_TRUE(cases(n).err.contains(QStringLiteral("--parts"))) << n;
    for (int n : {fewest - 1, most + 1}) {
        const auto refused = cases(n);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("--cases '%1'").arg(n)) &&
                    refused.err.contains(ParameterRange(kExamCasesRow, ValueGrain::Any)))
            << refused.err.toStdString();
    }
}

TEST_F(ParameterTables, HelpAndManualPageGiveTheToleranceKeysUnitsDefaultsAndRange) {
    const QString help = HelpOf("export", "tolerances");
    const testing::ManualEntry* manual = ManualEntryOf("export", "tolerances");
    ASSERT_NE(manual, nullptr);
    for (const ExamToleranceRow& row : kExamToleranceTable) {
        const QString given =
            QStringLiteral("%1 (%2, default %3)")
                .arg(Str(row.key), Str(row.unit), ParameterNumber(row.defaultValue));
        EXPECT_TRUE(help.contains(given)) << given.toStdString() << " in " << help.toStdString();
        EXPECT_TRUE(manual->text.contains(given)) << given.toStdString();
        EXPECT_TRUE(
            manual->text.contains(QStringLiteral("each ") + ParameterRange(row, ValueGrain::Any)));
    }
    const testing::ManualEntry* cases = ManualEntryOf("export", "cases");
    ASSERT_NE(cases, nullptr);
    EXPECT_TRUE(cases->text.contains(ParameterRange(kExamCasesRow, ValueGrain::Any)));
}

// --- The help ------------------------------------------------------------

template <class Rows>
void ExpectHelpAnchors(const Rows& rows) {
    for (const auto& row : rows) {
        const QString anchor = Str(row.helpAnchor);
        const QString page =
            SourceText(QStringLiteral("help/orvik.hlp/") + anchor.section(u'#', 0, 0));
        EXPECT_FALSE(page.isEmpty()) << row.key << ": no help page " << row.helpAnchor;
        if (anchor.contains(u'#')) {
            EXPECT_TRUE(page.contains(QStringLiteral("name=\"%1\"").arg(anchor.section(u'#', 1))))
                << row.key << ": no anchor " << row.helpAnchor;
        }
    }
}

TEST_F(ParameterTables, EveryRowsHelpAnchorLeadsToItsPage) {
    ExpectHelpAnchors(kCoefficientTable);
    ExpectHelpAnchors(kSlopeTable);
    ExpectHelpAnchors(kExamToleranceTable);
    ExpectHelpAnchors(std::array{kExamCasesRow});
}

}  // namespace
}  // namespace tolvane
