// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/choice_button.h"

#include <QKeyEvent>

namespace tolvane {

void ChoiceButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || !isEnabled()) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;  // a held key answers once
    setChecked(true);
    emit EnterPressed();
}

}  // namespace tolvane
