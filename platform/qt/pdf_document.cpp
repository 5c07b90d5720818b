// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/pdf_document.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/qt/report_pages.h"

namespace tolvane {

QPageSize PageSizeInHundredthsOfMm(int width, int length) {
    return QPageSize(QSizeF(width / 100.0, length / 100.0), QPageSize::Millimeter);
}

QByteArray DrawPdf(const PageDrawer& draw, const DefaultPaper& paper) {
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly)) throw PrinterError(kReportNotDrawnText);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromLatin1(kPrintDocumentName));
        writer.setCreator(QString::fromLatin1(kProgramName));
        if (paper.size) writer.setPageSize(*paper.size);
        if (paper.margins) writer.setPageMargins(*paper.margins, QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer)) throw PrinterError(kReportNotDrawnText);
        const bool drawn = draw(painter, writer);
        if (!painter.end() || !drawn) throw PrinterError(kReportNotDrawnText);
    }
    return buffer.data();
}

}  // namespace tolvane
