// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about_window.h"

#include <memory>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QString>

#include "engine/state.h"
#include "help/context_help.h"
#include "platform/qt/desktop_services.h"
#include "platform/widgets/control_geometry.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/readable_colours.h"
#include "platform/widgets/twips.h"
#include "platform/window_toolkit.h"
#include "project_version.h"
#include "resources/artwork.h"

namespace tolvane {

std::string AboutText() {
    static constexpr const char* kLines[] = {
        "Tolvane",
        ("Version " TOLVANE_VERSION),  // one line, joined from two literals
        "The Tolvane developers",
        "Dept. of Clinical Physiology",
        "Marrenfeld University Hospital",
        "Faculty of Medicine",
        "4021 Marrenfeld, Aldmark",
    };
    std::string text;
    for (const char* line : kLines) {
        text += line;
        text += AppState.CRLF;
    }
    return text;
}

AboutFrm::AboutFrm(QWidget* parent) : QDialog(parent, FixedBorderFlags(Qt::Dialog)) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("About "));
    setFixedSize(Twips(5685), Twips(2280));
    PlaceWindow(this, 2175, 2085);

    // White whatever the desktop's palette: its text, the palette's own,
    // is made dark enough to read on it (a dark palette's is light).
    QPalette white = palette();
    white.setColor(QPalette::Window, QColor(255, 255, 255));
    white.setColor(QPalette::WindowText,
                   ReadableOn(white.color(QPalette::WindowText), white.color(QPalette::Window)));
    setPalette(white);
    setAutoFillBackground(true);

    // Transparent, so the picture shows through where the label overlaps it.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(1920, 120, 3615, 2055));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setLineWidth(1);
    Label1->setAutoFillBackground(false);
    Label1->setFont(SansSerifFont(9.75, false));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    InstallHelpContentsKey(this);
}

void AboutFrm::Load() {
    // A CR LF pair is one line break on screen.
    QString text = Text(AboutText());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label1->setText(text);
}

void AboutFrm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Rendered afresh only when the window lands on a screen of another scale.
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio) picture_ = AboutPicture(ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void AboutFrm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void OpenAboutWindow(QWidget* owner) {
    auto form = std::make_unique<AboutFrm>(owner);
    form->Load();
    Desktop().toolkit->ShowModal(*form);
}

}  // namespace tolvane
