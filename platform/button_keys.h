// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons that Enter and Return press while they have the focus, as on the
// desktops users know. No button of the program is a default button, so a
// plain button would take only Space; Enter anywhere else still presses
// nothing, a held key presses once, and Esc is left to each window.
// Message boxes keep Qt's own buttons, whose auto-default does the same.
#pragma once

#include <QPushButton>
#include <QToolButton>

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

}  // namespace tolvane
