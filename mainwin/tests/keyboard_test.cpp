// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the toolbar can be given from the keyboard: Tab moves
// through the eleven buttons in their order, and Space, Enter or Return
// presses the focused one.
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include "engine/consistency.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/tests/form1_fixture.h"
#include "platform/testing/widget_testing.h"

namespace tolvane::testing {
namespace {

TEST_F(Form1Test, TabReachesTheElevenButtonsInTheirOrder) {
    form->show();
    QToolButton* first = Child<CommandToolbar>(*form, "Toolbar1")->Button(1);
    first->setFocus(Qt::TabFocusReason);
    QWidget* focus = first;
    for (int position = 1; position <= 11; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(focus, Child<CommandToolbar>(*form, "Toolbar1")->Button(position));
        EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus);
        focus = focus->nextInFocusChain();
        while (!(focus->focusPolicy() & Qt::TabFocus) || !focus->isVisible())
            focus = focus->nextInFocusChain();
    }
}

TEST_F(Form1Test, SpaceOnAFocusedButtonRunsItsCommand) {
    form->show();
    QApplication::setActiveWindow(form.get());
    QToolButton* validate = Child<CommandToolbar>(*form, "Toolbar1")->Button(4);
    validate->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), validate);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(validate, &press);
    QApplication::sendEvent(validate, &release);
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].text, kConsistentText);
    EXPECT_EQ(fakes.messages.log[0].title, kConsistentTitle);
}

// Enter and Return, keypad or main, on the focused Validate button run its
// command; sent to a button without the focus, they run nothing.
TEST_F(Form1Test, EnterOnAFocusedButtonRunsItsCommand) {
    form->show();
    QApplication::setActiveWindow(form.get());
    QToolButton* validate = Child<CommandToolbar>(*form, "Toolbar1")->Button(4);
    QToolButton* interpret = Child<CommandToolbar>(*form, "Toolbar1")->Button(3);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
    std::size_t boxes = 0;
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        validate->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), validate);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(validate, &press);
        QApplication::sendEvent(validate, &release);
        ASSERT_EQ(fakes.messages.log.size(), ++boxes);
        EXPECT_EQ(fakes.messages.log.back().text, kConsistentText);

        QKeyEvent elsewhere(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(interpret, &elsewhere);
        EXPECT_EQ(form->DiagnosisText(), "") << "Interpret ran without the focus";
        EXPECT_EQ(fakes.messages.log.size(), boxes);
    }
}

}  // namespace
}  // namespace tolvane::testing
