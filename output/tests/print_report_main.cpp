// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the start-up status report on the default printer through the
// program's own printer. Exit 0 when the job went out, 2 with the printer's
// message on standard error when it did not, 3 with the notice on standard
// output when the printer took the job but holds it. Options:
//   --long               the diagnosis is replaced by 150 numbered lines,
//                        more than one page holds;
//   --repaints FILE      a window is shown and asked to repaint all along;
//                        FILE gets the number of times it repainted while
//                        the job was being printed;
//   --at-step STEP CMD   the shell command CMD runs when the job passes
//                        STEP (destination, created, sent);
//   --picture FILE.svg   the picture in FILE is printed instead of the report.
#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "output/status_report.h"
#include "platform/printer.h"
#include "platform/qt/qt_services.h"

namespace {

// A window that counts its repaints.
class RepaintCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int repaints = 0;

protected:
    void paintEvent(QPaintEvent* /*event*/) override { ++repaints; }
};

QString Argument(const QStringList& arguments, const QString& option, int offset = 1) {
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + offset < arguments.size() ? arguments[at + offset] : QString();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();

    tolvane::SetDefaultFactors();
    tolvane::SetDefaultOptionsAndStatus();
    std::string diagnosis = tolvane::InterpretStatus();
    if (arguments.contains(QStringLiteral("--long"))) {
        diagnosis.clear();
        for (int i = 1; i <= 150; ++i) {
            if (i > 1) diagnosis += tolvane::AppState.CRLF;
            diagnosis += "Line " + std::to_string(i);
        }
    }

    tolvane::QtPrinter printer;
    const std::string stepWanted = Argument(arguments, QStringLiteral("--at-step")).toStdString();
    const std::string stepCommand =
        Argument(arguments, QStringLiteral("--at-step"), 2).toStdString();
    if (!stepWanted.empty())
        printer.WatchSteps([&](const std::string& step) {
            if (step == stepWanted && std::system(stepCommand.c_str()) != 0)
                std::fprintf(stderr, "the command at %s failed\n", step.c_str());
        });

    const QString repaintsFile = Argument(arguments, QStringLiteral("--repaints"));
    RepaintCounter window;
    window.setObjectName(QStringLiteral("repaintCounter"));
    QTimer ticks(&window);
    if (!repaintsFile.isEmpty()) {
        window.resize(200, 100);
        window.show();
        QObject::connect(&ticks, &QTimer::timeout, &window, [&window] { window.update(); });
        ticks.start(20);
        // The first paint, before the job, is not counted.
        QApplication::processEvents();
        window.repaints = 0;
    }
    const auto writeRepaints = [&] {
        if (repaintsFile.isEmpty()) return;
        QFile file(repaintsFile);
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::number(window.repaints) + '\n');
    };

    const QString pictureFile = Argument(arguments, QStringLiteral("--picture"));
    try {
        if (!pictureFile.isEmpty()) {
            QFile picture(pictureFile);
            if (!picture.open(QIODevice::ReadOnly)) return 1;
            printer.PrintPicture(picture.readAll().toStdString());
        } else {
            tolvane::PrintStatusReport(tolvane::AppState.Status, diagnosis, printer);
        }
    } catch (const tolvane::PrinterError& error) {
        writeRepaints();
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    writeRepaints();
    const std::string notice = printer.TakeJobNotice();
    if (!notice.empty()) {
        std::printf("%s\n", notice.c_str());
        return 3;
    }
    return 0;
}
