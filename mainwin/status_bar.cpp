#include "mainwin/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/twips.h"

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

void StatusPanel::SetText(const QString& text) { text_->setText(text); }

QPixmap StatusPanel::Picture() const { return pixmap_; }

void StatusPanel::SetPicture(const QPixmap& picture) {
    pixmap_ = picture;
    picture_->setPixmap(picture);
    picture_->setVisible(!picture.isNull());
}

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), panel1_(new StatusPanel(this)), panel2_(new StatusPanel(this)) {
    setObjectName(QStringLiteral("StatusBar1"));
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel2_->setObjectName(QStringLiteral("Panel2"));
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
