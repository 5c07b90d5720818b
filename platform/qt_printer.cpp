// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include <utility>

#include "platform/qt_services.h"

namespace tolvane {
namespace {

constexpr const char* kNoPrinterText =
    "No printer is installed. Add a printer in your system settings, then print again.";
constexpr const char* kPrintFailedText =
    "The printer could not print the report. Check the printer, then print again.";

// The document's lines: every CR LF (or a lone line feed or carriage return)
// ends a line; a text after the last break is a line of its own.
QStringList SplitLines(const std::string& document) {
    QStringList lines;
    QString current;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < document.size() && document[i + 1] == '\n') ++i;
        } else {
            current += QChar::fromLatin1(c);
        }
    }
    if (!current.isEmpty()) lines.push_back(current);
    return lines;
}

bool JobFailed(const QPrinter& printer) {
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted;
}

// One job on the default printer in its default settings: the lines one
// below the other from the top of the page, a new page when one is full.
void PrintLines(const QStringList& lines) {
    // Printing needs the GUI side of Qt for fonts; without it, fail cleanly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw PrinterError(kPrintFailedText);
    if (QPrinterInfo::availablePrinters().isEmpty()) throw PrinterError(kNoPrinterText);
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) throw PrinterError(kNoPrinterText);

    QPrinter printer(target);
    printer.setDocName(QStringLiteral("Acid-Base Status Report"));
    if (!printer.isValid()) throw PrinterError(kNoPrinterText);

    QPainter painter;
    if (!painter.begin(&printer)) throw PrinterError(kPrintFailedText);

    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = painter.viewport().height();
    int baseline = metrics.ascent();
    bool failed = false;
    for (const QString& line : lines) {
        if (baseline + metrics.descent() > pageHeight && baseline > metrics.ascent()) {
            if (!printer.newPage()) {
                failed = true;
                break;
            }
            baseline = metrics.ascent();
        }
        if (!line.isEmpty()) painter.drawText(0, baseline, line);
        baseline += metrics.lineSpacing();
    }
    if (failed || JobFailed(printer)) {
        printer.abort();
        painter.end();
        throw PrinterError(kPrintFailedText);
    }
    // Ending the painter ends the document and hands the job to the printer.
    if (!painter.end() || JobFailed(printer)) throw PrinterError(kPrintFailedText);
}

}  // namespace

void QtPrinter::Print(const std::string& piece) { document_ += piece; }

void QtPrinter::NewLine() { document_ += "\r\n"; }

void QtPrinter::EndDoc() {
    // The document is dropped whatever happens, so a failed job never leaks
    // into the next one.
    const std::string document = std::exchange(document_, std::string());
    if (document.empty()) return;
    PrintLines(SplitLines(document));
}

}  // namespace tolvane
