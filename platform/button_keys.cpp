// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/button_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace tolvane {
namespace {

// The button that a key event reaches, when it is a push or tool button:
// check boxes and option buttons keep Qt's keys.
QAbstractButton* PressableButton(QObject* object) {
    if (auto* button = qobject_cast<QPushButton*>(object)) return button;
    if (auto* button = qobject_cast<QToolButton*>(object)) return button;
    return nullptr;
}

bool IsEnter(const QKeyEvent& key) {
    // The keypad's Enter carries the keypad modifier; Shift, Ctrl or Alt
    // make another key.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Filters the application's events so that every window, dialogs and
// message boxes included, behaves alike. It sees a key event before the
// button does.
class EnterPressesFocusedButton final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!IsEnter(key)) return false;
        QAbstractButton* button = PressableButton(object);
        if (button == nullptr || !button->hasFocus() || !button->isEnabled()) return false;
        // A held key presses once.
        if (!key.isAutoRepeat()) button->click();
        return true;
    }
};

}  // namespace

void InstallEnterPressesFocusedButton() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    qApp->installEventFilter(new EnterPressesFocusedButton(qApp));
}

}  // namespace tolvane
