// SPDX-License-Identifier: GPL-3.0-or-later
// The gamblegram on screen, the Electrolytes window's picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include "engine/electrolytes.h"

namespace tolvane {

// The gamblegram on screen; a picture with its description to assistive
// technology.
class GamblegramView final : public QWidget {
    Q_OBJECT
public:
    explicit GamblegramView(QWidget* parent);
    void SetReading(const ElectrolyteReading& reading);
    const ElectrolyteReading& Reading() const { return reading_; }
    QImage Picture(qreal pixelRatio = 0) const;
    QByteArray SvgPicture() const;
    QSize sizeHint() const override { return {320, 360}; }
    QSize minimumSizeHint() const override { return {220, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ElectrolyteReading reading_;
};

}  // namespace tolvane
