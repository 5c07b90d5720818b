// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/report_pages.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/print_submission.h"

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

bool DrawPictureOnPage(QPainter& painter, const QByteArray& svg) {
    QSvgRenderer picture(svg);
    if (!picture.isValid()) return false;
    const QSizeF size =
        QSizeF(picture.defaultSize()).scaled(painter.viewport().size(), Qt::KeepAspectRatio);
    picture.render(&painter, QRectF(QPointF(0, 0), size));
    return true;
}

std::string SubmitToDefaultPrinter(const QStringList& lines, const PrintStepWatcher& watcher) {
    return SubmitPagesToDefaultPrinter(
        [&lines](QPainter& painter, QPagedPaintDevice& device) {
            return DrawLinesOnPages(painter, device, lines);
        },
        watcher);
}

}  // namespace tolvane
