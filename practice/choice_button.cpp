// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/choice_button.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace tolvane {

bool ChoiceButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut && isEnabled() && isVisible() &&
        !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        setFocus(Qt::ShortcutFocusReason);
        setChecked(true);
        event->accept();
        return true;
    }
    return QRadioButton::event(event);
}

void ChoiceButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || !isEnabled()) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;  // a held key answers once
    emit EnterPressed();
}

}  // namespace tolvane
