// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window from the main window: how it is opened, and that a
// whole session in it leaves the main window's status, panel and diagnosis
// and Trial's cases as they were.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "engine/practice_steps.h"
#include "mainwin/tests/form1_fixture.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/widget_testing.h"
#include "practice/practice_window.h"

namespace tolvane::testing {
namespace {

class PracticeCommandTest : public Form1Test {
protected:
    QMenu* RightClick(const char* control) {
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(control));
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                widget->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(widget, &click);
        return widget->findChild<QMenu*>(QStringLiteral("whatsThisMenu"));
    }
    // What the main window shows: its labels, its diagnosis, and every
    // control of the user panel, checked and shown or not.
    struct Shown {
        std::array<std::string, 4> labels;
        std::string diagnosis;
        BloodGasStatus status;
        std::vector<std::tuple<std::string, bool, bool>> panel;
        bool operator==(const Shown&) const = default;
    };
    Shown MainWindowShows() const {
        Shown shown{Labels(), form->DiagnosisText(), AppState.Status, {}};
        for (const QAbstractButton* button :
             Child<QWidget>(*form, "Frame1")->findChildren<QAbstractButton*>())
            shown.panel.emplace_back(button->objectName().toStdString(), button->isChecked(),
                                     button->isVisibleTo(form.get()));
        return shown;
    }

    FrozenClock clock;
    SequenceRandom random{{0.25f, 0.5f, 0.75f, 0.1f}};
    ScopedCoreServices core{&clock, &random};
};

TEST_F(PracticeCommandTest, CtrlLOpensOneWindowThatASecondRequestBringsForward) {
    auto* action = form->findChild<QAction*>(QStringLiteral("practiceAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Practice"));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);

    EXPECT_EQ(ExistingPracticeWindow(), nullptr);  // nothing made until asked for
    ShowActive(*form);
    PressKey(form.get(), Qt::Key_L, Qt::ControlModifier);
    QPointer<PracticeWindow> practice = ExistingPracticeWindow();
    ASSERT_FALSE(practice.isNull());
    EXPECT_TRUE(practice->isVisible());
    EXPECT_EQ(practice->parentWidget(), nullptr);
    EXPECT_EQ(practice->windowTitle(), QStringLiteral("Practice"));
    action->trigger();
    EXPECT_EQ(ExistingPracticeWindow(), practice.data());
    // The main window takes it along when it goes.
    form.reset();
    EXPECT_TRUE(practice.isNull());
}

TEST_F(PracticeCommandTest, TheMenusThatOfferTheMapOfferPracticeToo) {
    form->show();
    for (const char* control : {"Label8", "diaglbl"}) {
        SCOPED_TRACE(control);
        QMenu* menu = RightClick(control);
        ASSERT_NE(menu, nullptr);
        QStringList items;
        for (const QAction* action : menu->actions()) items << action->text();
        // After the map, whatever else the menu offers beside them.
        const qsizetype map = items.indexOf(QStringLiteral("Acid-Base Map"));
        const qsizetype practice = items.indexOf(QStringLiteral("Practice"));
        ASSERT_GE(map, 0) << items.join(", ").toStdString();
        EXPECT_GT(practice, map) << items.join(", ").toStdString();
        menu->actions()[practice]->trigger();
        EXPECT_NE(ExistingPracticeWindow(), nullptr);
        delete menu;
    }
}

TEST_F(PracticeCommandTest, ASessionLeavesTheMainWindowAndTrialAsTheyWere) {
    form->show();
    ASSERT_TRUE(form->TrialCommand());
    form->InterpretCommand();
    ASSERT_FALSE(form->DiagnosisText().empty());
    Child<QAbstractButton>(*form, "Check1")->click();
    const Shown before = MainWindowShows();
    const std::size_t trialDraws = random.next;
    const std::size_t trialSeeds = random.seeds.size();

    PracticeWindow* practice = ShowPracticeWindow(form.get());
    for (int c = 0; c < 3; ++c) {
        while (const PracticeStepKey* key = practice->OpenStep()) {
            if (key->IsNumber()) {
                Child<QPushButton>(*practice, "showAnswerButton")->click();
            } else {
                Child<QAbstractButton>(*practice, "Option1")->click();
                Child<QPushButton>(*practice, "checkButton")->click();
            }
        }
        Child<QPushButton>(*practice, "nextCaseButton")->click();
    }
    QCoreApplication::processEvents();
    EXPECT_GE(practice->Session().Steps(), 12);
    EXPECT_TRUE(MainWindowShows() == before);
    EXPECT_EQ(random.next, trialDraws);
    EXPECT_EQ(random.seeds.size(), trialSeeds);
}

}  // namespace
}  // namespace tolvane::testing
