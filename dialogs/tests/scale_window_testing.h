// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the windows built of captioned scales (Options and the
// compensation table): finding controls, keys, change records, the keyboard
// order, the layout checks of one scale group, and a fixture that opens the
// window modally through the fake toolkit.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include "engine/state.h"
#include "platform/testing/desktop_fakes.h"

namespace tolvane::testing {

template <class T>
T* Child(QWidget& window, const std::string& name) {
    return window.findChild<T*>(QString::fromStdString(name));
}

inline QScrollBar* Scale(QWidget& window, const std::string& name) {
    return Child<QScrollBar>(window, name);
}

inline std::string LabelText(QWidget& window, const std::string& name) {
    auto* label = Child<QLabel>(window, name);
    return label ? label->text().toStdString() : "(no label " + name + ")";
}

// The texts of the named labels, in the order given.
inline std::vector<std::string> LabelTexts(QWidget& window,
                                           std::initializer_list<const char*> names) {
    std::vector<std::string> texts;
    for (const char* name : names) texts.push_back(LabelText(window, name));
    return texts;
}

inline void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Records the name of every scale whose change notification arrives. The
// record lives as long as the window.
inline std::vector<std::string>* RecordChanges(QWidget& window) {
    auto* log = new std::vector<std::string>;
    auto* holder = new QObject(&window);
    QObject::connect(holder, &QObject::destroyed, [log] { delete log; });
    for (QScrollBar* scale : window.findChildren<QScrollBar*>())
        QObject::connect(scale, &QScrollBar::valueChanged, holder,
                         [log, scale](int) { log->push_back(scale->objectName().toStdString()); });
    return log;
}

// The controls Tab reaches, in order, going once round from `first`.
inline std::vector<std::string> KeyboardOrder(QWidget* first) {
    std::vector<std::string> order;
    QWidget* widget = first;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

// How one scale is laid out when the window is created.
struct ScaleLayout {
    int minimum, maximum, smallStep, largeStep;
    int position;
    QRect place;
};

inline void ExpectScaleLayout(const QScrollBar& scale, const ScaleLayout& expected) {
    EXPECT_EQ(scale.orientation(), Qt::Horizontal);
    EXPECT_EQ(scale.minimum(), expected.minimum);
    EXPECT_EQ(scale.maximum(), expected.maximum);
    EXPECT_EQ(scale.singleStep(), expected.smallStep);
    EXPECT_EQ(scale.pageStep(), expected.largeStep);
    EXPECT_EQ(scale.value(), expected.position);
    EXPECT_FALSE(scale.hasTracking());
    EXPECT_EQ(scale.geometry(), expected.place);
}

// The boxed, centred value label over a scale.
inline void ExpectValueLabel(const QLabel& value, const std::string& text, QRect place) {
    EXPECT_EQ(value.text().toStdString(), text);
    EXPECT_EQ(value.geometry(), place);
    EXPECT_EQ(value.frameShape(), QFrame::Box);
    EXPECT_EQ(value.alignment(), Qt::AlignCenter);
}

// A push button that is never a default. The button must exist.
inline void ExpectButton(const QPushButton& button, const std::string& text, QRect place) {
    EXPECT_EQ(button.text().toStdString(), text);
    EXPECT_EQ(button.geometry(), place);
    EXPECT_FALSE(button.autoDefault());
    EXPECT_FALSE(button.isDefault());
    EXPECT_TRUE(button.font().bold());
}

// The windows' type: MS Sans Serif 8.25, bold.
inline void ExpectWindowFont(std::initializer_list<const QWidget*> controls) {
    for (const QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->font().bold());
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), 8.25);
    }
}

// A fixture that starts from a fresh AppState and opens the window with
// `OpenWindow`, as its menu command does, handing it to a test's handler.
// `ValueTexts` reads the window's value labels.
template <void (*OpenWindow)(QWidget*), std::vector<std::string> (*ValueTexts)(QWidget&)>
class ScaleWindowTest : public ::testing::Test {
protected:
    void SetUp() override { AppState = SharedState{}; }
    void TearDown() override { AppState = SharedState{}; }

    void Open(std::function<void(QDialog&)> handler) {
        fakes.toolkit.handlers.push_back(std::move(handler));
        OpenWindow(&owner);
        ASSERT_TRUE(fakes.toolkit.handlers.empty()) << "the window was not shown";
    }

    // The value labels as the next opening shows them.
    std::vector<std::string> TextsOfNextOpening() {
        std::vector<std::string> texts;
        Open([&](QDialog& dialog) { texts = ValueTexts(dialog); });
        return texts;
    }

    // The name of the control that has the focus once the window shows, and
    // the window's parent.
    std::pair<std::string, QWidget*> FocusAndParentOfNextOpening() {
        std::string focused;
        QWidget* parent = nullptr;
        Open([&](QDialog& dialog) {
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "";
            parent = dialog.parentWidget();
        });
        return {focused, parent};
    }

    ScopedDesktopFakes fakes;
    QWidget owner;
};

}  // namespace tolvane::testing
