// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/focus_mark.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace tolvane {

void PaintFocusMark(QWidget& control) {
    if (!control.hasFocus()) return;
    // Four bands of whole pixels, filled without smoothing, stay sharp at
    // every scale factor; a stroked outline would straddle pixel edges.
    const QRect r = control.rect();
    const int w = kFocusMarkWidth;
    const QColor colour = control.palette().color(QPalette::Highlight);
    QPainter painter(&control);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
    painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), colour);
    painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), colour);
}

}  // namespace tolvane
