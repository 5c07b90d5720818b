// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the start-up status report on the default printer through the
// program's own printer. Exit 0 when the job went out, 2 with the printer's
// message on standard error when it did not, 3 with the notice on standard
// output when the printer took the job but holds it. With --long the
// diagnosis is replaced by 150 numbered lines, more than one page holds.
#include <QApplication>

#include <cstdio>
#include <string>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "output/status_report.h"
#include "platform/printer.h"
#include "platform/qt_services.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    tolvane::SetDefaultFactors();
    tolvane::SetDefaultOptionsAndStatus();
    std::string diagnosis = tolvane::InterpretStatus();
    if (app.arguments().contains(QStringLiteral("--long"))) {
        diagnosis.clear();
        for (int i = 1; i <= 150; ++i) {
            if (i > 1) diagnosis += tolvane::AppState.CRLF;
            diagnosis += "Line " + std::to_string(i);
        }
    }

    tolvane::QtPrinter printer;
    try {
        tolvane::PrintStatusReport(tolvane::AppState.Status, diagnosis, printer);
    } catch (const tolvane::PrinterError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    const std::string notice = printer.TakeJobNotice();
    if (!notice.empty()) {
        std::printf("%s\n", notice.c_str());
        return 3;
    }
    return 0;
}
