// SPDX-License-Identifier: GPL-3.0-or-later
// The acid-base map from the main window: how it is opened, how it follows
// Trial, Input, the re-entry and the table window, and how its working
// follows the diagnosis label.
#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/compensation_table_window.h"
#include "dialogs/input_window.h"
#include "electrolytes/electrolytes_window.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "mainwin/tests/form1_fixture.h"
#include "map/acid_base_map_texts.h"
#include "map/acid_base_map_window.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/accessibility.h"

namespace tolvane::testing {
namespace {

QString Shown(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class AcidBaseMapCommandTest : public Form1Test {
protected:
    AcidBaseMapWindow* Open() {
        form->AcidBaseMapCommand();
        return ExistingAcidBaseMap();
    }
    // What the map shows once the command that changed the state is over.
    AcidBaseMapWindow* Settled() {
        QCoreApplication::processEvents();
        return ExistingAcidBaseMap();
    }
    QMenu* RightClick(const char* control) {
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(control));
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                widget->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(widget, &click);
        return widget->findChild<QMenu*>(QStringLiteral("whatsThisMenu"));
    }
};

TEST_F(AcidBaseMapCommandTest, CtrlMOpensOneMapThatASecondRequestBringsForward) {
    auto* action = form->findChild<QAction*>(QStringLiteral("acidBaseMapAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(form->actions().contains(action));

    EXPECT_EQ(ExistingAcidBaseMap(), nullptr);  // nothing made until asked for
    action->trigger();
    QPointer<AcidBaseMapWindow> map = ExistingAcidBaseMap();
    ASSERT_FALSE(map.isNull());
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->parentWidget(), nullptr);
    action->trigger();
    EXPECT_EQ(ExistingAcidBaseMap(), map.data());
    // The main window takes it along when it goes.
    form.reset();
    EXPECT_TRUE(map.isNull());
}

TEST_F(AcidBaseMapCommandTest, TheStatusBoxAndTheDiagnosisOfferItBesideWhatsThis) {
    form->show();
    for (const char* control : {"Label8", "diaglbl"}) {
        SCOPED_TRACE(control);
        QMenu* menu = RightClick(control);
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        // The exam export, Practice and the electrolytes follow the map in the same menus.
        ASSERT_EQ(actions.size(), 5);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("What's This?"));
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Acid-Base Map"));
        EXPECT_EQ(actions[2]->text(), QStringLiteral("Export Exam Set..."));
        EXPECT_EQ(actions[3]->text(), QStringLiteral("Practice"));
        EXPECT_EQ(actions[4]->text(), QStringLiteral("Electrolytes"));
        actions[1]->trigger();
        EXPECT_NE(ExistingAcidBaseMap(), nullptr);
        actions[4]->trigger();
        EXPECT_NE(ExistingElectrolytesWindow(), nullptr);
        delete menu;
    }
    EXPECT_TRUE(fakes.help.calls.empty());
}

// A right-click on any caption or number inside the status box reaches the
// box itself, whose menu offers the map.
TEST_F(AcidBaseMapCommandTest, ARightClickAnywhereOnTheStatusBoxOffersIt) {
    form->show();
    auto* box = Child<QLabel>(*form, "Label8");
    int inside = 0;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                             "lblpH", "lblpCO2", "lblHCO3", "lblH"}) {
        SCOPED_TRACE(name);
        auto* label = Child<QLabel>(*form, name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(form->childAt(label->geometry().center()), box);
        ++inside;
    }
    EXPECT_EQ(inside, 11);
    // The diagnosis below the box keeps its own menu.
    EXPECT_EQ(form->childAt(Child<QWidget>(*form, "diaglbl")->geometry().center()),
              Child<QWidget>(*form, "diaglbl"));
}

// Assistive technology hears one text change from the map for one Trial,
// however many parts of the state the command wrote.
std::vector<QObject*> heard;
void Hear(QAccessibleEvent* event) { heard.push_back(event->object()); }

TEST_F(AcidBaseMapCommandTest, OneTrialSendsOneTextChangeFromTheMap) {
    form->show();
    AcidBaseMapWindow* map = Open();
    QCoreApplication::processEvents();
    heard.clear();
    const AccessibleEventReceiver before = SetAccessibleEventReceiver(&Hear);
    ASSERT_TRUE(form->TrialCommand());
    QCoreApplication::processEvents();
    SetAccessibleEventReceiver(before);
    const auto fromMap = std::count_if(heard.begin(), heard.end(), [&](QObject* object) {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget != nullptr && widget->window() == map;
    });
    EXPECT_EQ(fromMap, 1);
}

TEST_F(AcidBaseMapCommandTest, TheMapFollowsTrialsInputTheReEntryAndTheTable) {
    AcidBaseMapWindow* map = Open();

    ASSERT_TRUE(form->TrialCommand());
    EXPECT_EQ(Child<AcidBaseMapView>(*Settled(), "mapView")->Scene().status->pCO2,
              AppState.Status.pCO2);
    EXPECT_EQ(Child<QLabel>(*map, "pointText")->text(),
              DescribeStatusPoint(AppState.Status, AppState.Factors));

    // While the Input window is open, each scale step moves the point.
    float whileOpen = 0;
    // pCO2 77 with HCO3 12.0 expects an [H+] of 155 nmol/L, beyond any pH the
    // trial limits allow, so the status is inconsistent whatever the trial was.
    fakes.toolkit.handlers.push_back([&](QDialog& dialog) {
        auto& input = dynamic_cast<Form2&>(dialog);
        Child<QScrollBar>(input, "hsbpCO2")->setValue(77);
        Child<QScrollBar>(input, "hsbHCO3")->setValue(120);
        QCoreApplication::processEvents();
        whileOpen = Child<AcidBaseMapView>(*map, "mapView")->Scene().status->pCO2;
    });
    form->Toolbar1_ButtonClick("Input");
    EXPECT_EQ(whileOpen, 77.0f);
    EXPECT_EQ(Child<AcidBaseMapView>(*Settled(), "mapView")->Scene().status->pCO2, 77.0f);
    EXPECT_EQ(Child<AcidBaseMapView>(*Settled(), "mapView")->Scene().status->HCO3, 12.0f);

    // The consistency check's re-entry: the status is inconsistent now.
    fakes.messages.answers.push_back(true);
    fakes.toolkit.handlers.push_back([](QDialog& dialog) {
        Child<QScrollBar>(dynamic_cast<Form2&>(dialog), "hsbHCO3")->setValue(333);
    });
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(Child<AcidBaseMapView>(*Settled(), "mapView")->Scene().status->HCO3, 33.3f);

    // A coefficient passed through OK moves its line.
    fakes.toolkit.handlers.push_back([](QDialog& dialog) {
        auto& table = dynamic_cast<CompFrm&>(dialog);
        Child<QScrollBar>(table, "metachsb")->setValue(150);
        Child<QPushButton>(table, "Command3")->click();
    });
    form->Toolbar1_ButtonClick("Table");
    EXPECT_FLOAT_EQ(Child<AcidBaseMapView>(*Settled(), "mapView")->Scene().factors.metac, 1.5f);
}

TEST_F(AcidBaseMapCommandTest, TheWorkingShowsOnlyWhileTheMainWindowShowsADiagnosis) {
    AcidBaseMapWindow* map = Open();
    ASSERT_TRUE(form->TrialCommand());
    EXPECT_TRUE(Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText().isEmpty());
    EXPECT_FALSE(map->Working().has_value());

    // A status that stays consistent through the Input window's scales (pH
    // 7.25 on its scale, [H+] 56), so that Copy below interprets it.
    AppState.Status = TrialStatus(60, 26);
    form->Toolbar1_ButtonClick("Interpret");
    const QString working = Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText();
    EXPECT_EQ(working, QString::fromStdString(
                           WorkingText(WorkOutStatus(AppState.Status, AppState.Factors))));
    EXPECT_TRUE(working.endsWith(QStringLiteral("Diagnosis:\n") + Shown(form->DiagnosisText())));

    form->Toolbar1_ButtonClick("Input");  // closes at once; empties diaglbl
    EXPECT_TRUE(Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText().isEmpty());

    form->Toolbar1_ButtonClick("Copy");  // runs Interpret
    EXPECT_FALSE(Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText().isEmpty());
    ASSERT_TRUE(form->TrialCommand());
    EXPECT_TRUE(Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText().isEmpty());
}

TEST_F(AcidBaseMapCommandTest, OpenedOnADiagnosisItShowsThatDiagnosissWorking) {
    AppState.Status = TrialStatus(55, 30);
    form->Toolbar1_ButtonClick("Interpret");
    AcidBaseMapWindow* map = Open();
    EXPECT_TRUE(Child<QPlainTextEdit>(*map, "workingText")
                    ->toPlainText()
                    .endsWith(Shown(form->DiagnosisText())));
}

TEST_F(AcidBaseMapCommandTest, TheWorkingAgreesWithTheDiagnosisForEveryReferenceCase) {
    AcidBaseMapWindow* map = Open();
    const struct {
        float pCO2, HCO3;
    } rows[] = {{25, 10}, {30, 12}, {48, 34}, {60, 26}, {55, 30}, {20, 14}, {20, 20}, {40, 24}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.HCO3);
        AppState.Status = TrialStatus(row.pCO2, row.HCO3);
        form->Toolbar1_ButtonClick("Interpret");
        Settled();
        ASSERT_TRUE(map->Working().has_value());
        EXPECT_EQ(map->Working()->record.has_value(), true);
        EXPECT_TRUE(Child<QPlainTextEdit>(*map, "workingText")
                        ->toPlainText()
                        .endsWith(QStringLiteral("Diagnosis:\n") + Shown(form->DiagnosisText())));
    }
}

TEST_F(AcidBaseMapCommandTest, AZeroExpectedBicarbonateIsExplainedByItsCoefficient) {
    AcidBaseMapWindow* map = Open();
    // resaac 1.00 through the table, then a status at pCO2 16.
    fakes.toolkit.handlers.push_back([](QDialog& dialog) {
        auto& table = dynamic_cast<CompFrm&>(dialog);
        Child<QScrollBar>(table, "resaachsb")->setValue(100);
        Child<QPushButton>(table, "Command3")->click();
    });
    form->Toolbar1_ButtonClick("Table");
    AppState.Status = TrialStatus(16, 5);
    form->Toolbar1_ButtonClick("Interpret");
    ASSERT_EQ(form->DiagnosisText(), kUnknownStatusText);
    const QString working = Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText();
    EXPECT_TRUE(working.contains(QStringLiteral("coefficient 1 (resaac)")))
        << working.toStdString();
    EXPECT_TRUE(working.endsWith(QStringLiteral("Unknown acid-base status")));
    EXPECT_EQ(map->Working()->route, WorkingRoute::ZeroExpectedHCO3);
}

TEST_F(AcidBaseMapCommandTest, ATableOKAfterTheDiagnosisKeepsTheWorkingThatMadeIt) {
    AcidBaseMapWindow* map = Open();
    AppState.Status = TrialStatus(60, 26);
    form->Toolbar1_ButtonClick("Interpret");
    const QString before = Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText();
    fakes.toolkit.handlers.push_back([](QDialog& dialog) {
        auto& table = dynamic_cast<CompFrm&>(dialog);
        Child<QScrollBar>(table, "rescachsb")->setValue(10);
        Child<QPushButton>(table, "Command3")->click();
    });
    form->Toolbar1_ButtonClick("Table");
    const QString after = Child<QPlainTextEdit>(*Settled(), "workingText")->toPlainText();
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_TRUE(after.contains(QStringLiteral("Interpret again")));
    EXPECT_FLOAT_EQ(Child<AcidBaseMapView>(*map, "mapView")->Scene().factors.rescac, 0.1f);
    // A second Ctrl+M keeps it rather than working it out again with the new coefficient.
    Open();
    EXPECT_EQ(Child<QPlainTextEdit>(*map, "workingText")->toPlainText(), after);
}

}  // namespace
}  // namespace tolvane::testing
