// SPDX-License-Identifier: GPL-3.0-or-later
// Tolvane: teaching and practising the interpretation of an arterial
// acid-base status. The main window's load step is the program's start-up;
// a command-line mode runs instead, before any window or display is asked for.
#include <QApplication>

#include "cli/command_line.h"
#include "help/help_viewer_window.h"
#include "mainwin/main_window.h"
#include "platform/core_services.h"
#include "platform/file_size_limit.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/program_start.h"
#include "platform/widgets/accessibility.h"
#include "project_version.h"
#include "resources/artwork.h"

int main(int argc, char** argv) {
    // Q & A or an export under ulimit -f: a failed write with its own message,
    // not a silent end, in every mode.
    tolvane::TreatFileSizeLimitAsWriteFailure();
    // Without arguments the windows start at once, the command line's
    // options not even read.
    if (argc > 1 && tolvane::WantsCommandLine(argc, argv))
        return tolvane::RunCommandLine(argc, argv);
    if (const auto status = tolvane::PrepareProgramStart(argc, argv)) return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    QApplication::setWindowIcon(tolvane::ApplicationIcon());
    // Ties the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    tolvane::InstallAccessibleInterfaces();
    // The one place that chooses the real services.
    tolvane::Core() = tolvane::SystemCoreServices();
    tolvane::Desktop() = tolvane::QtDesktopServices();
    tolvane::QtHelpViewer helpViewer;
    tolvane::Desktop().help = &helpViewer;
    tolvane::Form1 form;
    form.Load();
    form.show();
    return QApplication::exec();
}
