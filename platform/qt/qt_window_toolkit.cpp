// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>

#include "platform/qt/qt_services.h"

namespace tolvane {

int QtWindowToolkit::ShowModal(QDialog& dialog) {
    ShowOnlyOverOwner(dialog);
    return dialog.exec();
}

void ShowOnlyOverOwner(QWidget& dialog) {
    // Modal to the window it belongs to and that window's owners, not to the
    // whole program: the help viewer and the acid-base map, windows of their
    // own, stay usable while a dialog is open. A dialog without an owner
    // blocks every window.
    if (dialog.parentWidget() != nullptr) dialog.setWindowModality(Qt::WindowModal);
}

void QtWindowToolkit::SetBusyPointer(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtWindowToolkit::ExitProgram() {
    // Leaves the event loop at once, running no window's close handler;
    // main() returns and the windows go with it.
    QCoreApplication::exit(0);
}

}  // namespace tolvane
