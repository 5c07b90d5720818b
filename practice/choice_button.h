// SPDX-License-Identifier: GPL-3.0-or-later
// A choice of a practice step. Enter on it asks for the check of the choice
// shown selected, whichever has the focus; its mnemonic selects it at once,
// so that an Enter pressed right after Alt and the number grades what the
// student sees selected, not the choice the animated click has yet to reach.
#pragma once

#include <QRadioButton>

namespace tolvane {

class ChoiceButton final : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

signals:
    void EnterPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tolvane
