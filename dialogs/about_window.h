// SPDX-License-Identifier: GPL-3.0-or-later
// The About window, AboutFrm.
#pragma once

#include <string>

#include <QDialog>
#include <QPixmap>

class QKeyEvent;
class QLabel;
class QPaintEvent;
class QWidget;

namespace tolvane {

// The seven lines of the About text, each ended by AppState.CRLF.
std::string AboutText();

// Names the product and its version and credits its developers, beside the
// About picture. It has no buttons; only the close box closes it.
class AboutFrm final : public QDialog {
    Q_OBJECT

public:
    explicit AboutFrm(QWidget* parent);

    // The load handler: writes the About text into Label1.
    void Load();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Neither Enter nor Esc is bound to anything here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* Label1;  // tests find it by objectName
    QPixmap picture_;
};

// Creates AboutFrm, shows it modally and destroys it when it has closed.
void OpenAboutWindow(QWidget* owner);

}  // namespace tolvane
