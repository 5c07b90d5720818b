// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

#include "platform/qt_services.h"

namespace tolvane {

std::string QtFileNameDialog::AskOpen(const std::string& title, const std::string& initialName,
                                      const std::string& filter) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title));
    dialog.setObjectName(QStringLiteral("cmdialog"));
    // The "open" kind, but a new file may be named, and an existing one is
    // taken without a question.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QString::fromStdString(filter));
    // A name typed without an extension takes the filter's first one.
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(QString::fromStdString(filter));
    dialog.setDefaultSuffix(suffix.hasMatch() ? suffix.captured(1) : QStringLiteral("txt"));
    // Qt's own dialog, the same on every desktop and drivable in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (initialName.rfind("*.", 0) != 0) dialog.selectFile(QString::fromStdString(initialName));
    ShowOnlyOverOwner(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return initialName;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace tolvane
