// SPDX-License-Identifier: GPL-3.0-or-later
// F1 and "What's This?" in windows with context help, seen through the
// recording help viewer. Keys come as the keyboard gives them to the active
// window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "help/context_help.h"
#include "platform/qt/winhelp.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"

namespace tolvane {
namespace {

using tolvane::testing::PressKey;
using tolvane::testing::RecordingHelpViewer;
using tolvane::testing::ScopedDesktopFakes;
using tolvane::testing::ShowActive;

// A window like the Input window: controls with and without topics, and a
// group that carries a topic for the controls inside it.
struct HelpWindow {
    HelpWindow() {
        window.setObjectName(QStringLiteral("window"));
        withTopic = new QPushButton(QStringLiteral("OK"), &window);
        noTopic = new QScrollBar(Qt::Horizontal, &window);
        group = new QGroupBox(QStringLiteral("Group"), &window);
        inGroup = new QPushButton(QStringLiteral("Inner"), group);
        SetHelpTopic(withTopic, 17);
        SetHelpTopic(group, 30);
        InstallContextHelp(&window, 1);
        InstallWhatsThisMenus(&window);
        ShowActive(window);
    }
    QDialog window;
    QPushButton* withTopic;
    QScrollBar* noTopic;
    QGroupBox* group;
    QPushButton* inGroup;
};

void RightClick(QWidget* target) {
    const QPoint pos = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
}

// The "What's This?" menu that a right-click left open on `owner`.
QMenu* OpenMenuOf(QWidget* owner) {
    return owner->findChild<QMenu*>(QStringLiteral("whatsThisMenu"), Qt::FindDirectChildrenOnly);
}

TEST(ContextHelp, F1OpensTheTopicOfTheFocusedControlWithAnyModifier) {
    struct Row {
        const char* name;
        QWidget* (*pick)(HelpWindow&);
        Qt::KeyboardModifiers modifiers;
        int topic;
    };
    const Row rows[] = {
        {"control with a topic", [](HelpWindow& w) -> QWidget* { return w.withTopic; },
         Qt::NoModifier, 17},
        {"control with a topic, Shift+F1", [](HelpWindow& w) -> QWidget* { return w.withTopic; },
         Qt::ShiftModifier, 17},
        {"control with a topic, Ctrl+F1", [](HelpWindow& w) -> QWidget* { return w.withTopic; },
         Qt::ControlModifier, 17},
        {"control without a topic: the window's",
         [](HelpWindow& w) -> QWidget* { return w.noTopic; }, Qt::NoModifier, 1},
        {"control without a topic, Shift+F1", [](HelpWindow& w) -> QWidget* { return w.noTopic; },
         Qt::ShiftModifier, 1},
        {"control inside a group with a topic", [](HelpWindow& w) -> QWidget* { return w.inGroup; },
         Qt::NoModifier, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedDesktopFakes fakes;
        HelpWindow w;
        QWidget* target = row.pick(w);
        target->setFocus();
        PressKey(target, Qt::Key_F1, row.modifiers);
        ASSERT_EQ(fakes.help.calls.size(), 1u);
        EXPECT_EQ(fakes.help.calls[0].owner, &w.window);
        EXPECT_EQ(fakes.help.calls[0].file, "orvik.hlp");
        EXPECT_EQ(fakes.help.calls[0].topic, row.topic);
    }
}

TEST(ContextHelp, F1OnTheWindowItselfOpensTheWindowTopic) {
    ScopedDesktopFakes fakes;
    HelpWindow w;
    w.window.setFocus();  // no control has the focus
    PressKey(&w.window, Qt::Key_F1, Qt::NoModifier);
    ASSERT_EQ(fakes.help.calls.size(), 1u);
    EXPECT_EQ(fakes.help.calls[0].topic, 1);
}

TEST(ContextHelp, OtherKeysAndOtherWindowsOpenNothing) {
    ScopedDesktopFakes fakes;
    HelpWindow w;
    QDialog other;
    auto* otherButton = new QPushButton(QStringLiteral("x"), &other);
    SetHelpTopic(otherButton, 5);  // a topic, but no context help in its window

    PressKey(w.withTopic, Qt::Key_F2, Qt::NoModifier);
    PressKey(w.withTopic, Qt::Key_Space, Qt::NoModifier);
    ShowActive(other);
    PressKey(otherButton, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(fakes.help.calls.empty());
}

// A window with no topic of its own, such as About: F1 opens the contents,
// and a right-click offers nothing.
TEST(ContextHelp, F1InAWindowWithoutTopicsOpensTheContents) {
    ScopedDesktopFakes fakes;
    QDialog window;
    auto* text = new QLabel(QStringLiteral("Tolvane"), &window);
    InstallHelpContentsKey(&window);
    ShowActive(window);
    PressKey(&window, Qt::Key_F1, Qt::NoModifier);
    PressKey(text, Qt::Key_F1, Qt::ControlModifier);
    ASSERT_EQ(fakes.help.calls.size(), 2u);
    for (const RecordingHelpViewer::Call& call : fakes.help.calls) {
        EXPECT_EQ(call.owner, &window);
        EXPECT_EQ(call.file, "orvik.hlp");
        EXPECT_EQ(call.topic, -1);
    }
    RightClick(text);
    EXPECT_EQ(OpenMenuOf(text), nullptr);
    EXPECT_EQ(OpenMenuOf(&window), nullptr);
    EXPECT_EQ(fakes.help.calls.size(), 2u);
}

// Records the keys that reach a control.
class KeyRecorder final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    std::vector<int> keys;
};

TEST(ContextHelp, F1IsNotPassedOnToTheControl) {
    ScopedDesktopFakes fakes;
    HelpWindow w;
    KeyRecorder recorder;
    w.noTopic->installEventFilter(&recorder);
    PressKey(w.noTopic, Qt::Key_Right, Qt::NoModifier);
    PressKey(w.noTopic, Qt::Key_F1, Qt::NoModifier);
    PressKey(w.noTopic, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(recorder.keys, (std::vector<int>{Qt::Key_Right, Qt::Key_Left}));
    EXPECT_EQ(fakes.help.calls.size(), 1u);
}

TEST(ContextHelp, EndsWithItsWindow) {
    ScopedDesktopFakes fakes;
    { HelpWindow w; }
    // A window without context help after the first one has gone.
    QDialog later;
    ShowActive(later);
    PressKey(&later, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(fakes.help.calls.empty());
}

TEST(ContextHelp, RightClickOffersWhatsThisForTheTopicOfTheControl) {
    struct Row {
        const char* name;
        QWidget* (*pick)(HelpWindow&);
        bool menuOnWindow;  // the control carries no topic: the window's menu
        int topic;
    };
    const Row rows[] = {
        {"control with a topic", [](HelpWindow& w) -> QWidget* { return w.withTopic; }, false, 17},
        {"control without a topic", [](HelpWindow& w) -> QWidget* { return w.noTopic; }, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedDesktopFakes fakes;
        HelpWindow w;
        QWidget* clicked = row.pick(w);
        RightClick(clicked);
        QMenu* menu = OpenMenuOf(row.menuOnWindow ? static_cast<QWidget*>(&w.window) : clicked);
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("What's This?"));
        EXPECT_TRUE(fakes.help.calls.empty());  // only the menu so far

        actions[0]->trigger();
        ASSERT_EQ(fakes.help.calls.size(), 1u);
        EXPECT_EQ(fakes.help.calls[0].owner, &w.window);
        EXPECT_EQ(fakes.help.calls[0].file, "orvik.hlp");
        EXPECT_EQ(fakes.help.calls[0].topic, row.topic);
        menu->close();
    }
}

TEST(ContextHelp, WhatsThisMenuAloneLeavesF1ToTheWindow) {
    ScopedDesktopFakes fakes;
    QWidget mainWindow;
    auto* Label8 = new QLabel(QStringLiteral("Acid-Base Status"), &mainWindow);
    auto* diaglbl = new QLabel(&mainWindow);
    auto* plain = new QLabel(QStringLiteral("pH"), &mainWindow);
    SetHelpTopic(Label8, 3);
    SetHelpTopic(diaglbl, 4);
    InstallWhatsThisMenu(Label8);
    InstallWhatsThisMenu(diaglbl);
    InstallWhatsThisMenu(plain);  // carries no topic: no menu
    ShowActive(mainWindow);

    PressKey(Label8, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(fakes.help.calls.empty());

    RightClick(plain);
    EXPECT_EQ(OpenMenuOf(plain), nullptr);

    for (QLabel* label : {Label8, diaglbl}) {
        fakes.help.calls.clear();
        RightClick(label);
        QMenu* menu = OpenMenuOf(label);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("What's This?"));
        menu->actions()[0]->trigger();
        ASSERT_EQ(fakes.help.calls.size(), 1u);
        EXPECT_EQ(fakes.help.calls[0].owner, &mainWindow);
        EXPECT_EQ(fakes.help.calls[0].topic, HelpTopicOf(label));
        menu->close();
    }
}

// The window owns one help action, which every F1 and the desktop's own
// help key trigger; a reader of the window finds it among its actions.
TEST(ContextHelp, OneWindowActionTakesEveryHelpKey) {
    ScopedDesktopFakes fakes;
    HelpWindow w;
    const QList<QAction*> actions =
        w.window.findChildren<QAction*>(QString::fromLatin1(kContextHelpActionName));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_TRUE(w.window.actions().contains(actions[0]));
    EXPECT_EQ(actions[0]->shortcutContext(), Qt::WindowShortcut);
    const QList<QKeySequence> keys = actions[0]->shortcuts();
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::HelpContents))
        EXPECT_TRUE(keys.contains(key)) << key.toString().toStdString();
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::ALT | Qt::Key_F1)));
    w.withTopic->setFocus();
    actions[0]->trigger();
    ASSERT_EQ(fakes.help.calls.size(), 1u);
    EXPECT_EQ(fakes.help.calls[0].topic, 17);
}

}  // namespace
}  // namespace tolvane
