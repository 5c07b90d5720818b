// SPDX-License-Identifier: GPL-3.0-or-later
// The job through Qt's printer, where the print system is not CUPS.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "platform/print_submission.h"
#include "platform/printer.h"
#include "platform/qt/report_pages.h"

namespace tolvane {
namespace {

constexpr const char* kPrintFailedText =
    "The printer could not print the report. Check the printer, then print again.";

bool JobFailed(const QPrinter& printer) {
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted;
}

}  // namespace

std::string SubmitPagesToDefaultPrinter(const PageDrawer& draw,
                                        const PrintStepWatcher& /*watcher*/) {
    // Printing needs the GUI side of Qt for fonts; without it, fail cleanly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw PrinterError(kPrintFailedText);
    if (QPrinterInfo::availablePrinters().isEmpty()) throw PrinterError(kNoPrinterText);
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) throw PrinterError(kNoPrinterText);

    QPrinter printer(target);
    printer.setDocName(QString::fromLatin1(kPrintDocumentName));
    if (!printer.isValid()) throw PrinterError(kNoPrinterText);

    QPainter painter;
    if (!painter.begin(&printer)) throw PrinterError(kPrintFailedText);
    if (!draw(painter, printer) || JobFailed(printer)) {
        printer.abort();
        painter.end();
        throw PrinterError(kPrintFailedText);
    }
    // Ending the painter ends the document and hands the job to the printer.
    if (!painter.end() || JobFailed(printer)) throw PrinterError(kPrintFailedText);
    return {};
}

}  // namespace tolvane
