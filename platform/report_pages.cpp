// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/report_pages.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

namespace tolvane {

bool DrawLinesOnPages(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = painter.viewport().height();
    int baseline = metrics.ascent();
    for (const QString& line : lines) {
        // A line that does not fit goes over, unless it is the page's first.
        if (baseline + metrics.descent() > pageHeight && baseline > metrics.ascent()) {
            if (!device.newPage()) return false;
            baseline = metrics.ascent();
        }
        if (!line.isEmpty()) painter.drawText(0, baseline, line);
        baseline += metrics.lineSpacing();
    }
    return true;
}

}  // namespace tolvane
