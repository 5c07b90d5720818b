// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QRegularExpression>

#include "platform/dialog_owner.h"
#include "platform/qt_services.h"

namespace tolvane {

std::string QtFileNameDialog::AskSave(const std::string& title, const std::string& initialName,
                                      const std::string& filter) {
    QFileDialog dialog(DialogOwner(), QString::fromStdString(title));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks before it replaces a file, in the program's own box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog, the same on every desktop and drivable in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(QString::fromStdString(filter));
    // A name typed without an extension takes the filter's first one.
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(QString::fromStdString(filter));
    if (suffix.hasMatch()) dialog.setDefaultSuffix(suffix.captured(1));
    dialog.selectFile(QString::fromStdString(initialName));
    ShowOnlyOverOwner(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return initialName;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace tolvane
