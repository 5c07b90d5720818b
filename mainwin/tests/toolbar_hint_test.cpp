// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar hints in status panel 2, their clearing over the bare
// background, and the F1 help key.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

#include "mainwin/command_toolbar.h"
#include "mainwin/tests/form1_fixture.h"
#include "mainwin/user_panel.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/twips.h"

namespace tolvane::testing {
namespace {

std::string Tip(int position) {
    return kToolbarButtons[static_cast<std::size_t>(position - 1)].tooltip;
}

void SendMove(QWidget* target, QPoint local, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)),
                     Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

struct HintRow {
    double x;
    std::optional<int> button;  // nullopt: ignored
};

void PrintTo(const HintRow& row, std::ostream* os) { *os << "x " << row.x; }

class ToolbarHintPosition : public Form1Test, public ::testing::WithParamInterface<HintRow> {};

TEST_P(ToolbarHintPosition, ShowsTheButtonUnderThePointer) {
    const HintRow& row = GetParam();
    form->OnToolbarMouseMove(row.x);
    if (row.button) {
        EXPECT_EQ(Hint(), Tip(*row.button));
        EXPECT_TRUE(HintPictureShown());
        EXPECT_EQ(form->LastHintButton(), *row.button);
    } else {
        EXPECT_EQ(Hint(), "");
        EXPECT_FALSE(HintPictureShown());
        EXPECT_EQ(form->LastHintButton(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ToolbarHintPosition,
                         ::testing::Values(HintRow{0, 1}, HintRow{779, 1}, HintRow{780, 2},
                                           HintRow{1559, 2}, HintRow{1560, 3}, HintRow{7800, 11},
                                           HintRow{8579, 11}, HintRow{8580, std::nullopt},
                                           HintRow{20000, std::nullopt}, HintRow{-1, 1},
                                           HintRow{-779, 1}, HintRow{-780, std::nullopt},
                                           // Halves round to even before the division.
                                           HintRow{779.5, 2}, HintRow{778.5, 1},
                                           HintRow{-779.5, std::nullopt}));

using ToolbarHint = Form1Test;

TEST_F(ToolbarHint, BeyondTheLastButtonTheLastHintStays) {
    form->OnToolbarMouseMove(7900);
    form->OnToolbarMouseMove(8580);
    form->OnToolbarMouseMove(8624);
    EXPECT_EQ(Hint(), Tip(11));
    EXPECT_TRUE(HintPictureShown());
    EXPECT_EQ(form->LastHintButton(), 11);
}

TEST_F(ToolbarHint, BackgroundClearsButTheLastButtonIsRemembered) {
    form->OnToolbarMouseMove(1600);
    ASSERT_EQ(Hint(), Tip(3));
    form->OnBackgroundMouseMove();
    EXPECT_EQ(Hint(), "");
    EXPECT_FALSE(HintPictureShown());
    EXPECT_EQ(form->LastHintButton(), 3);
    form->OnToolbarMouseMove(1700);
    EXPECT_EQ(Hint(), "");
    form->OnToolbarMouseMove(2400);
    EXPECT_EQ(Hint(), Tip(4));
    form->OnToolbarMouseMove(1600);
    EXPECT_EQ(Hint(), Tip(3));
    EXPECT_TRUE(HintPictureShown());
}

TEST_F(ToolbarHint, PointerMovesOverTheToolbarReachTheHint) {
    form->show();
    // Over button 2, in the button's own coordinates.
    SendMove(Child<CommandToolbar>(*form, "Toolbar1")->Button(2), QPoint(5, 5));
    EXPECT_EQ(Hint(), Tip(2));
    // Over the toolbar's bare strip below the buttons, under button 5.
    SendMove(Child<CommandToolbar>(*form, "Toolbar1"), QPoint(Twips(4 * 780 + 100), Twips(800)));
    EXPECT_EQ(Hint(), Tip(5));
    // Button 1 held and dragged off to the left: still button 1.
    SendMove(Child<CommandToolbar>(*form, "Toolbar1")->Button(1), QPoint(-10, 5), Qt::LeftButton);
    EXPECT_EQ(Hint(), Tip(1));
    EXPECT_EQ(form->LastHintButton(), 1);
}

TEST_F(ToolbarHint, OnlyTheBareBackgroundClearsTheHint) {
    form->show();
    form->OnToolbarMouseMove(100);
    ASSERT_EQ(Hint(), Tip(1));
    // Over controls: the panel's frames and the status box.
    SendMove(Child<UserPanel>(*form, "Frame1")->Frame(2), QPoint(20, 20));
    SendMove(form->findChild<QWidget*>("Label8"), QPoint(20, 20));
    // A move reported to the window at a control's place, as a control that
    // ignores its moves would pass it on.
    SendMove(form.get(), Child<UserPanel>(*form, "Frame1")->geometry().center());
    SendMove(form.get(), form->findChild<QWidget*>("lblpH")->geometry().center());
    EXPECT_EQ(Hint(), Tip(1));
    // Between the toolbar and the status box nothing stands.
    SendMove(form.get(), QPoint(Twips(3000), Twips(1200)));
    EXPECT_EQ(Hint(), "");
    EXPECT_FALSE(HintPictureShown());
    EXPECT_EQ(form->LastHintButton(), 1);
}

TEST_F(ToolbarHint, AnyF1OpensTheHelpContents) {
    ShowActive(*form);
    QWidget* targets[] = {form.get(), Child<UserPanel>(*form, "Frame1")->Option(1),
                          Child<CommandToolbar>(*form, "Toolbar1")->Button(3),
                          form->findChild<QWidget*>("diaglbl")};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier, Qt::AltModifier};
    std::size_t expected = 0;
    for (QWidget* target : targets) {
        for (Qt::KeyboardModifiers modifier : modifiers) {
            SCOPED_TRACE(target->objectName().toStdString() + " " + std::to_string(int(modifier)));
            PressKey(target, Qt::Key_F1, modifier);
            ++expected;
            ASSERT_EQ(fakes.help.calls.size(), expected);
            EXPECT_EQ(fakes.help.calls.back().owner, form.get());
            EXPECT_EQ(fakes.help.calls.back().file, "orvik.hlp");
            EXPECT_EQ(fakes.help.calls.back().topic, -1);
        }
    }
    PressKey(form.get(), Qt::Key_F2);
    // F1 in another window is that window's business.
    QWidget elsewhere;
    ShowActive(elsewhere);
    PressKey(&elsewhere, Qt::Key_F1);
    EXPECT_EQ(fakes.help.calls.size(), expected);
}

TEST_F(ToolbarHint, StatusBoxAndDiagnosisCarryTheirHelpTopics) {
    EXPECT_EQ(form->findChild<QWidget*>("Label8")->property("helpContextId").toInt(), 3);
    EXPECT_EQ(form->findChild<QWidget*>("diaglbl")->property("helpContextId").toInt(), 4);
    EXPECT_FALSE(form->property("helpContextId").isValid());

    // A right-click offers "What's This?", which opens the control's topic.
    form->show();
    struct Row {
        const char* control;
        int topic;
    };
    for (const Row row : {Row{"Label8", 3}, Row{"diaglbl", 4}}) {
        SCOPED_TRACE(row.control);
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(row.control));
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                control->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(control, &click);
        auto* action = control->findChild<QAction*>(QStringLiteral("whatsThisAction"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_FALSE(fakes.help.calls.empty());
        EXPECT_EQ(fakes.help.calls.back().owner, form.get());
        EXPECT_EQ(fakes.help.calls.back().file, "orvik.hlp");
        EXPECT_EQ(fakes.help.calls.back().topic, row.topic);
        delete action->parent();
    }
}

}  // namespace
}  // namespace tolvane::testing
