// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and Return on the program's focused push or tool button press it,
// and only that button; other keys, other controls and a held key are left
// alone.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include "platform/widgets/button_keys.h"

namespace tolvane {
namespace {

// A dialog with one control of each kind, each counting its clicks. Shown
// and active, so that a control can hold the focus. Its default button is
// a plain one, to show what the dialog does with a key the buttons leave.
struct KeyWindow {
    KeyWindow() {
        push = Counted(new EnterPushButton(QStringLiteral("OK"), &window));
        push->setAutoDefault(false);
        defaultButton = Counted(new QPushButton(QStringLiteral("Default"), &window));
        defaultButton->setDefault(true);
        tool = Counted(new EnterToolButton(&window));
        tool->setFocusPolicy(Qt::TabFocus);
        check = Counted(new QCheckBox(QStringLiteral("Check"), &window));
        option = Counted(new QRadioButton(QStringLiteral("Option"), &window));
        scale = new QScrollBar(Qt::Horizontal, &window);
        scale->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    template <class Button>
    Button* Counted(Button* button) {
        QObject::connect(button, &QAbstractButton::clicked, [this, button] { ++clicks[button]; });
        return button;
    }

    QDialog window;
    QPushButton* push;
    QPushButton* defaultButton;
    QToolButton* tool;
    QCheckBox* check;
    QRadioButton* option;
    QScrollBar* scale;
    std::map<QObject*, int> clicks;
};

TEST(ButtonKeys, EnterPressesTheFocusedButtonOnly) {
    struct Row {
        const char* name;
        QWidget* (*focused)(KeyWindow&);
        QWidget* (*target)(KeyWindow&);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        QAbstractButton* (*pressed)(KeyWindow&);  // nullptr: none
    };
    const auto push = [](KeyWindow& w) -> QWidget* { return w.push; };
    const auto pushButton = [](KeyWindow& w) -> QAbstractButton* { return w.push; };
    const auto defaultButton = [](KeyWindow& w) -> QAbstractButton* { return w.defaultButton; };
    const Row rows[] = {
        {"Return on a focused push button", push, push, Qt::Key_Return, Qt::NoModifier, false,
         pushButton},
        {"keypad Enter on a focused push button", push, push, Qt::Key_Enter, Qt::KeypadModifier,
         false, pushButton},
        {"Return on a focused tool button", [](KeyWindow& w) -> QWidget* { return w.tool; },
         [](KeyWindow& w) -> QWidget* { return w.tool; }, Qt::Key_Return, Qt::NoModifier, false,
         [](KeyWindow& w) -> QAbstractButton* { return w.tool; }},
        {"the repeats of a held Return press nothing more", push, push, Qt::Key_Return,
         Qt::NoModifier, true, nullptr},
        {"Shift+Return is another key", push, push, Qt::Key_Return, Qt::ShiftModifier, false,
         nullptr},
        {"Return on a button without the focus", [](KeyWindow& w) -> QWidget* { return w.scale; },
         push, Qt::Key_Return, Qt::NoModifier, false, defaultButton},
        {"Return on a focused check box", [](KeyWindow& w) -> QWidget* { return w.check; },
         [](KeyWindow& w) -> QWidget* { return w.check; }, Qt::Key_Return, Qt::NoModifier, false,
         defaultButton},
        {"Return on a focused option button", [](KeyWindow& w) -> QWidget* { return w.option; },
         [](KeyWindow& w) -> QWidget* { return w.option; }, Qt::Key_Return, Qt::NoModifier, false,
         defaultButton},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyWindow w;
        row.focused(w)->setFocus();
        ASSERT_TRUE(row.focused(w)->hasFocus());
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QString(), row.autoRepeat);
        QApplication::sendEvent(row.target(w), &press);
        // What the dialog does with a key the button handling leaves: its
        // default button takes Enter from a control that does not use it.
        std::map<QObject*, int> expected;
        if (row.pressed) expected[row.pressed(w)] = 1;
        EXPECT_EQ(w.clicks, expected);
        EXPECT_FALSE(w.check->isChecked());
        EXPECT_FALSE(w.option->isChecked());
    }
}

// A window that is no dialog (the help viewer's find bar) has no default
// button to fall back on: the button's own key handling is all there is.
TEST(ButtonKeys, EnterPressesAFocusedButtonInAWindowThatIsNoDialog) {
    QWidget window;
    auto* push = new EnterPushButton(QStringLiteral("Next"), &window);
    auto* tool = new EnterToolButton(&window);
    int pushes = 0;
    int tools = 0;
    QObject::connect(push, &QAbstractButton::clicked, &window, [&pushes] { ++pushes; });
    QObject::connect(tool, &QAbstractButton::clicked, &window, [&tools] { ++tools; });
    window.show();
    QApplication::setActiveWindow(&window);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(push), static_cast<QAbstractButton*>(tool)}) {
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(tools, 1);
}

// A plain Qt button, as Qt's own dialogs make them, given the keys: Enter
// presses it and not the dialog's default, a held key once, and other keys
// and Shift+Enter are left to Qt as before.
TEST(ButtonKeys, AButtonQtMadeTakesEnterOnceGivenTheKeys) {
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int toolClicks;
        int defaultClicks;
    };
    const Row rows[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1, 0},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1, 0},
        {"a held Return's repeats", Qt::Key_Return, Qt::NoModifier, true, 0, 0},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false, 0, 0},
        {"Space, pressed but not let go", Qt::Key_Space, Qt::NoModifier, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDialog dialog;
        auto* tool = new QToolButton(&dialog);
        tool->setFocusPolicy(Qt::TabFocus);
        AddEnterPress(*tool);
        auto* defaultButton = new QPushButton(QStringLiteral("Open"), &dialog);
        defaultButton->setDefault(true);
        int toolClicks = 0;
        int defaultClicks = 0;
        QObject::connect(tool, &QAbstractButton::clicked, &dialog, [&toolClicks] { ++toolClicks; });
        QObject::connect(defaultButton, &QAbstractButton::clicked, &dialog,
                         [&defaultClicks] { ++defaultClicks; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        tool->setFocus();
        ASSERT_TRUE(tool->hasFocus());
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QString(), row.autoRepeat);
        QApplication::sendEvent(tool, &press);
        EXPECT_EQ(toolClicks, row.toolClicks);
        EXPECT_EQ(defaultClicks, row.defaultClicks);
    }
}

}  // namespace
}  // namespace tolvane
