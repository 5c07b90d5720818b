// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the widget tests: finding a control by its name, reading a
// label, pressing a key on a control, the keyboard order of a window, and the row of a table test
// that opens a window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tolvane::testing {

// The control of the given type and objectName below `window`. A test that
// asks for a control expects it to be there.
template <class T>
T* Child(const QObject& window, std::string_view name) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    T* control = window.findChild<T*>(objectName);
    EXPECT_NE(control, nullptr) << "no control " << name << " in "
                                << window.objectName().toStdString();
    return control;
}

// The text of the named label; a stand-in text that names it when there is
// none, so that a comparison shows what is missing.
inline std::string LabelText(const QObject& window, std::string_view name) {
    const auto* label = Child<QLabel>(window, name);
    return label ? label->text().toStdString() : "(no label " + std::string(name) + ")";
}

// A key pressed and let go on the target as the keyboard delivers it: the
// shortcuts of the active window first (the help key, Ctrl+M), then the
// control.
inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// Shows the window and makes it the active one, whose shortcuts keys reach.
inline void ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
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

// A window of a table test, made as its opening makes it (loaded, where it
// loads), over `owner` where it takes one.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget* owner)> make;
    bool hasControls = true;  // false for a window that shows only a picture
};

inline void PrintTo(const WindowCase& row, std::ostream* out) { *out << row.name; }

}  // namespace tolvane::testing
