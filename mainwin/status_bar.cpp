// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/widgets/accessibility.h"
#include "platform/widgets/twips.h"

namespace tolvane {

StatusPanel::StatusPanel(QWidget* parent)
    : QFrame(parent), picture_(new QLabel(this)), text_(new QLabel(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture_->setObjectName(QStringLiteral("picture"));
    text_->setObjectName(QStringLiteral("text"));
    text_->setTextFormat(Qt::PlainText);
    picture_->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(4);
    layout->addWidget(picture_);
    layout->addWidget(text_, 1);
}

QString StatusPanel::Text() const { return text_->text(); }

void StatusPanel::SetText(const QString& text) { SetLabelText(*text_, text); }

QPixmap StatusPanel::Picture() const { return picture_->pixmap(); }

void StatusPanel::SetPicture(const QPixmap& picture) {
    picture_->setPixmap(picture);
    picture_->setVisible(!picture.isNull());
}

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), panel1_(new StatusPanel(this)), panel2_(new StatusPanel(this)) {
    setObjectName(QStringLiteral("StatusBar1"));
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel2_->setObjectName(QStringLiteral("Panel2"));
    // Each panel's text is what a screen reader reads out; the picture only repeats it.
    const auto name = [](StatusPanel* panel, const char* role, const char* description) {
        const QString base = QString::fromLatin1(role);
        panel->setAccessibleName(base + QStringLiteral(" panel"));
        QLabel* text = panel->findChild<QLabel*>(QStringLiteral("text"));
        text->setAccessibleName(base);
        text->setAccessibleDescription(QString::fromLatin1(description));
        panel->findChild<QLabel*>(QStringLiteral("picture"))
            ->setAccessibleName(base + QStringLiteral(" picture"));
    };
    name(panel1_, "Help note", "How to get help");
    name(panel2_, "Toolbar hint", "What the toolbar button under the pointer does");
    panel1_->setFixedWidth(Twips(kStatusPanel1WidthTwips));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(panel1_);
    layout->addWidget(panel2_, 1);
}

StatusPanel* StatusBar::Panel(int index) const {
    switch (index) {
        case 1:
            return panel1_;
        case 2:
            return panel2_;
        default:
            return nullptr;
    }
}

QSize StatusBar::PictureSize() const {
    const int side = Twips(kStatusBarHeightTwips) - 8;
    return {side, side};
}

}  // namespace tolvane
