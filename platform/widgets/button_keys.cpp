// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/button_keys.h"

#include <QEvent>
#include <QKeyEvent>

namespace tolvane {
namespace {

bool IsEnter(const QKeyEvent& key) {
    // The keypad's Enter carries the keypad modifier; Shift, Ctrl or Alt
    // make another key.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Presses the button on Enter and takes the key, so that no dialog's
// default button sees it; true when it did.
bool PressOnEnter(QAbstractButton& button, QKeyEvent& key) {
    // Keys reach a button without the focus only when sent to it.
    if (!IsEnter(key) || !button.isEnabled() || !button.hasFocus()) return false;
    // A held key presses once.
    if (!key.isAutoRepeat()) button.click();
    key.accept();
    return true;
}

// Sees the button's keys before the button does, as its own key handler would.
class EnterPress final : public QObject {
public:
    explicit EnterPress(QAbstractButton& button) : QObject(&button), button_(button) {
        button.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == &button_ && event->type() == QEvent::KeyPress &&
               PressOnEnter(button_, *static_cast<QKeyEvent*>(event));
    }

private:
    QAbstractButton& button_;
};

}  // namespace

void EnterPushButton::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEnter(*this, *event)) QPushButton::keyPressEvent(event);
}

void EnterToolButton::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEnter(*this, *event)) QToolButton::keyPressEvent(event);
}

void AddEnterPress(QAbstractButton& button) { new EnterPress(button); }

}  // namespace tolvane
