// SPDX-License-Identifier: GPL-3.0-or-later
// A choice of a practice step that Enter answers with: a radio button that,
// while it has the focus, chooses itself and asks for the check on Enter.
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
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tolvane
