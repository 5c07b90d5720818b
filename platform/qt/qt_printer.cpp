// SPDX-License-Identifier: GPL-3.0-or-later
#include <utility>

#include <QByteArray>
#include <QPainter>

#include "platform/print_submission.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/report_pages.h"

namespace tolvane {

void QtPrinter::Print(const std::string& piece) {
    // Every CR LF, lone line feed or lone carriage return ends a line.
    std::size_t start = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c != '\r' && c != '\n') {
            afterCarriageReturn_ = false;
            continue;
        }
        current_ += QString::fromLatin1(piece.data() + start, static_cast<qsizetype>(i - start));
        start = i + 1;
        if (c == '\n' && afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            continue;
        }
        EndLine();
        afterCarriageReturn_ = c == '\r';
    }
    current_ +=
        QString::fromLatin1(piece.data() + start, static_cast<qsizetype>(piece.size() - start));
}

void QtPrinter::NewLine() {
    EndLine();
    afterCarriageReturn_ = false;
}

void QtPrinter::EndLine() { lines_.push_back(std::exchange(current_, QString())); }

void QtPrinter::EndDoc() {
    // The document is dropped whatever happens, so a failed job never leaks
    // into the next one; a text after the last line break is a line too.
    if (!current_.isEmpty()) EndLine();
    const QStringList lines = std::exchange(lines_, QStringList());
    afterCarriageReturn_ = false;
    notice_.clear();
    if (lines.isEmpty()) return;
    notice_ = SubmitToDefaultPrinter(lines, watcher_);
}

void QtPrinter::PrintPicture(const std::string& svg) {
    notice_.clear();
    const QByteArray picture = QByteArray::fromStdString(svg);
    notice_ = SubmitPagesToDefaultPrinter(
        [&picture](QPainter& painter, QPagedPaintDevice&) {
            return DrawPictureOnPage(painter, picture);
        },
        watcher_);
}

std::string QtPrinter::TakeJobNotice() { return std::exchange(notice_, std::string()); }

}  // namespace tolvane
