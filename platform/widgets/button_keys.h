// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons that Enter and Return press while they have the focus, as on the
// desktops users know. No button of the program is a default button, so a
// plain button would take only Space; Enter anywhere else still presses
// nothing, a held key presses once, and Esc is left to each window.
// Message boxes keep Qt's own buttons, whose auto-default does the same;
// the tool buttons Qt makes for a dialog of its own are given the same keys.
#pragma once

#include <QPushButton>
#include <QToolButton>

class QAbstractButton;
class QKeyEvent;

namespace tolvane {

class EnterPushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class EnterToolButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Gives a button that Qt made (the file-name dialog's tool buttons) the keys
// of the two classes above; the button keeps them while it lives.
void AddEnterPress(QAbstractButton& button);

}  // namespace tolvane
