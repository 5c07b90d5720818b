// SPDX-License-Identifier: GPL-3.0-or-later
// How the map window uses its room: the texts beside the plane or under it,
// their size growing with the window's, and the size and place the window
// opens at beside the main window.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "map/acid_base_map_window.h"
#include "platform/widgets/window_placement.h"

namespace tolvane {

void AcidBaseMapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
    const double scale = std::clamp(std::min(width() / 640.0, height() / 760.0), 1.0, 2.5);
    if (std::abs(scale - textScale_) < 0.05) return;
    textScale_ = scale;
    QFont grown = font();
    grown.setPointSizeF(baseFontSize_ * scale);
    for (QWidget* text : std::initializer_list<QWidget*>{
             pointText_, workingText_, zoomCheck_, trailCheck_, workingCaption_, sbeViewCheck_,
             copenhagenCoefficientsButton_, copenhagenText_}) {
        QFont f = grown;
        f.setBold(text->font().bold());
        text->setFont(f);
    }
    pointText_->setFixedHeight(3 * pointText_->fontMetrics().lineSpacing() + 4);
}

void AcidBaseMapWindow::Arrange() {
    // A wide window has the texts beside the plane, which keeps the height;
    // a tall one has them under it, in no more than half of it.
    const bool beside = width() >= kTextsBesideWidth && width() * 4 > height() * 5;
    body_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const QMargins margins = layout()->contentsMargins();
    const int room = height() / 2 - margins.top() - margins.bottom() - 2 * body_->spacing() -
                     planeOnlyButton_->sizeHint().height();
    texts_->setMaximumHeight(beside ? QWIDGETSIZE_MAX
                                    : std::max(texts_->minimumSizeHint().height(), room));
}

QSize AcidBaseMapWindow::SizeFor(const QRect& available) {
    // A wide screen, or a short one where the map goes below the main
    // window's toolbar: wide enough for the texts beside the plane, which
    // then keeps the window's height.
    const bool wide = available.width() >= 1600;
    const bool short_ = available.height() < 800 && available.width() >= kTextsBesideWidth;
    QSize size(wide ? 1280 : short_ ? 960 : 640, 900);
    // Room for the window's frame and title bar.
    if (available.isValid()) size = size.boundedTo(available.size() - QSize(16, 40));
    return size;
}

QRect AcidBaseMapPlace(const QRect& ownerFrame, const QRect& available, const QRect& toolbar,
                       const QMargins& frame) {
    return PlaceBeside(ownerFrame, available, AcidBaseMapWindow::SizeFor(available),
                       {kMapNarrowest, toolbar, kMapLowest}, frame);
}

}  // namespace tolvane
