// SPDX-License-Identifier: GPL-3.0-or-later
// The Electrolytes window by keyboard: values typed into its boxes give the
// reading and the gamblegram's description, a new case empties the boxes,
// the albumin unit and pCO2's units change what is shown and not what is
// held, and the picture is copied and saved as the map's is.
#include "electrolytes/electrolytes_window.h"

#include <cmath>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "engine/electrolytes_text.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"
#include "map/acid_base_map_window.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

class ElectrolytesWindowTest : public ::testing::Test {
protected:
    ElectrolytesWindowTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        AppState.Electrolytes = DefaultElectrolytes();
        AppState.pCO2Units = PressureUnits::MmHg;
        ShowStatus(TrialStatus(26, 12));
        window = ShowElectrolytesWindow(&owner);
        testing::ShowActive(*window);
    }
    ~ElectrolytesWindowTest() override {
        delete window;
        AppState.Electrolytes = DefaultElectrolytes();
        AppState.pCO2Units = PressureUnits::MmHg;
    }

    QDoubleSpinBox* Box(const char* name) { return testing::Child<QDoubleSpinBox>(*window, name); }
    // Types into the box as a user does, the focus coming by Tab or the
    // mouse, and leaves it with Return.
    void Type(const char* name, const char* text) {
        QDoubleSpinBox* box = Box(name);
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString Reading() {
        return testing::Child<QPlainTextEdit>(*window, "readingText")->toPlainText();
    }

    tolvane::testing::ScopedDesktopFakes fakes;
    QWidget owner;
    QPointer<ElectrolytesWindow> window;
};

TEST_F(ElectrolytesWindowTest, TabGoesThroughTheCasesValuesFromNa) {
    EXPECT_EQ(QApplication::focusWidget(), Box("spin_na"));
    // A spin box's own line edit is its focus proxy, not a stop of its own.
    std::vector<std::string> order = testing::KeyboardOrder(Box("spin_na"));
    std::erase(order, "qt_spinbox_lineedit");
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"spin_na", "spin_k", "spin_cl", "spin_albumin",
                                        "albuminUnitCombo"}));
}

TEST_F(ElectrolytesWindowTest, StartsEmptyAndSaysWhatIsMissing) {
    EXPECT_EQ(Box("spin_na")->text(), QStringLiteral("not entered"));
    EXPECT_EQ(Box("spin_cl")->text(), QStringLiteral("not entered"));
    EXPECT_TRUE(
        Reading().endsWith(QStringLiteral("No electrolyte reading: Na and Cl are missing.")))
        << Reading().toStdString();
}

TEST_F(ElectrolytesWindowTest, TypedValuesGiveTheReadingAndThePicturesDescription) {
    Type("spin_na", "140");
    Type("spin_cl", "100");
    Type("spin_albumin", "20");
    EXPECT_EQ(AppState.Electrolytes.Na, 140.0f);
    EXPECT_TRUE(Reading().contains(
        QStringLiteral("Corrected gap 33 mmol/L, above 16: a high-anion-gap metabolic acidosis.")))
        << Reading().toStdString();
    auto* picture = testing::Child<GamblegramView>(*window, "gamblegramView");
    EXPECT_TRUE(picture->accessibleDescription().contains(
        QStringLiteral("Anions: Cl 100, HCO3 12, Albumin 5, Rest of the gap 23")))
        << picture->accessibleDescription().toStdString();
}

TEST_F(ElectrolytesWindowTest, ANewCaseComesWithItsBoxesEmpty) {
    Type("spin_na", "140");
    Type("spin_cl", "100");
    Type("spin_gap_limit", "18");
    ShowStatus(TrialStatus(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(Box("spin_na")->text(), QStringLiteral("not entered"));
    EXPECT_TRUE(std::isnan(AppState.Electrolytes.Cl));
    EXPECT_EQ(Box("spin_gap_limit")->value(), 18.0);  // the run's limit stays
    EXPECT_TRUE(Reading().endsWith(QStringLiteral("Na and Cl are missing.")));
}

TEST_F(ElectrolytesWindowTest, UnitsChangeWhatIsShownNotWhatIsHeld) {
    Type("spin_na", "140");
    Type("spin_cl", "100");
    Type("spin_albumin", "30");
    testing::Child<QComboBox>(*window, "albuminUnitCombo")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Box("spin_albumin")->text(), QStringLiteral("3.0 g/dL"));
    EXPECT_EQ(AppState.Electrolytes.albumin, 30.0f);
    EXPECT_TRUE(Reading().contains(QStringLiteral("AG + 2.5 x (4 - albumin)")));
    ApplypCO2Units(PressureUnits::Both);
    QCoreApplication::processEvents();
    EXPECT_TRUE(testing::Child<QLabel>(*window, "caseText")
                    ->text()
                    .contains(QStringLiteral("pCO2 26 mmHg (3.47 kPa)")));
    // The units box offers each choice once, in its order.
    QComboBox* units = testing::Child<QComboBox>(*window, "pCO2UnitsCombo");
    ASSERT_EQ(units->count(), 3);
    EXPECT_EQ(units->currentText(), QStringLiteral("mmHg and kPa"));
    EXPECT_EQ(units->itemText(1), QStringLiteral("kPa"));
}

TEST_F(ElectrolytesWindowTest, ThePictureIsCopiedAndSavedAsTheMapsIs) {
    Type("spin_na", "140");
    Type("spin_cl", "100");
    window->findChild<QAction*>(QStringLiteral("copyPictureAction"))->trigger();
    auto* picture = testing::Child<GamblegramView>(*window, "gamblegramView");
    EXPECT_EQ(fakes.clipboard.picture, picture->Picture());
    EXPECT_TRUE(fakes.clipboard.pictureSvg.contains("Gamblegram"));
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("g.png"));
    fakes.fileDialog.answers = {png.toStdString()};
    window->findChild<QAction*>(QStringLiteral("savePictureAction"))->trigger();
    EXPECT_TRUE(fakes.messages.log.empty());
    EXPECT_EQ(QImage(png).size(), picture->size());
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The help's table of limits is the engine's: every row with its range and
// default, and each row's help anchor on the page.
TEST(ElectrolyteHelp, TheLimitsTableIsTheEnginesAndEveryAnchorIsThere) {
    QFile file(QStringLiteral(TOLVANE_SOURCE_DIR "/help/orvik.hlp/electrolytes.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const QString unit = QString::fromUtf8(row.unit.data(), row.unit.size());
        const QString defaultText =
            std::isnan(row.defaultValue)
                ? QStringLiteral("none")
                : QString::fromStdString(FormatTrimmed(row.defaultValue, 2));
        const QString line =
            QStringLiteral("<tr><td>%1</td><td>%2 to %3 %4</td><td>%5</td></tr>")
                .arg(QString::fromUtf8(row.name.data(), row.name.size()),
                     QString::fromStdString(FormatTrimmed(row.minimum, 2)),
                     QString::fromStdString(FormatTrimmed(row.maximum, 2)), unit, defaultText);
        EXPECT_TRUE(page.contains(line)) << line.toStdString();
        const std::string_view anchor = row.helpAnchor.substr(row.helpAnchor.find('#') + 1);
        EXPECT_TRUE(page.contains(
            QStringLiteral("<a name=\"%1\">").arg(QString::fromUtf8(anchor.data(), anchor.size()))))
            << row.helpAnchor;
        EXPECT_TRUE(page.contains(QStringLiteral("<code>--") +
                                  QString::fromUtf8(row.key.data(), row.key.size()) +
                                  QStringLiteral("</code>")))
            << row.key;
    }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The map gains the electrolyte lines under the Copenhagen reading once the
// case's electrolytes are known, and loses them with the next case.
TEST(MapElectrolyteLines, FollowTheElectrolytesOfTheCaseOnShow) {
    tolvane::testing::ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    AppState.Electrolytes = DefaultElectrolytes();
    QWidget owner;
    QPointer<AcidBaseMapWindow> map = ShowAcidBaseMap(&owner, QString());
    const auto text = [&] {
        QCoreApplication::processEvents();
        return testing::Child<QPlainTextEdit>(*map, "copenhagenText")->toPlainText();
    };
    ShowStatus(TrialStatus(26, 12));
    ShowDiagnosis(InterpretStatus(AppState.Status, AppState.Factors, AppState.CRLF));
    const QString without = text();
    EXPECT_FALSE(without.contains(QStringLiteral("Electrolyte reading")));
    ElectrolyteValues values = AppState.Electrolytes;
    values.Na = 140;
    values.Cl = 100;
    ApplyElectrolytes(values);
    QStringList lines;
    for (const std::string& line :
         ElectrolyteLines(ReadElectrolytes(values, WorkOutStatus(AppState.Status, {}))))
        lines << QString::fromStdString(line);
    EXPECT_EQ(text(), without + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
    ShowStatus(TrialStatus(30, 12));
    ShowDiagnosis(InterpretStatus(AppState.Status, AppState.Factors, AppState.CRLF));
    EXPECT_FALSE(text().contains(QStringLiteral("Electrolyte reading")));
    // Ctrl+G on the map opens the Electrolytes window once the program has set it.
    SetMapElectrolytesCommand([](QWidget* from) { ShowElectrolytesWindow(from); });
    map->findChild<QAction*>(QStringLiteral("electrolytesAction"))->trigger();
    ASSERT_NE(ExistingElectrolytesWindow(), nullptr);
    EXPECT_TRUE(ExistingElectrolytesWindow()->isVisible());
    delete ExistingElectrolytesWindow();
    delete map;
    SetMapElectrolytesCommand({});
    AppState.Electrolytes = DefaultElectrolytes();
}

}  // namespace
}  // namespace tolvane
