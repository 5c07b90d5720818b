// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window, InitFrm: shown modally during start-up, closed by its
// 2000 ms timer, a click or any key.
#pragma once

#include <QDialog>
#include <QPixmap>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;
class QTimer;
class QWidget;

namespace tolvane {

// The start-up picture in a window with no title bar. Whichever comes first,
// the first tick of Timer1, a click or a key press, closes it.
class InitFrm final : public QDialog {
    Q_OBJECT

public:
    explicit InitFrm(QWidget* parent);

public slots:
    // Closing stops Timer1, so no late tick can reach a closed window.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Runs from creation; its first tick closes the window. Tests find it
    // by objectName.
    QTimer* Timer1;

    void Timer1_Timer();
    QPixmap picture_;
};

void OpenSplashWindow(QWidget* owner);

}  // namespace tolvane
