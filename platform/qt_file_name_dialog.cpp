// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/dialog_owner.h"
#include "platform/qt_services.h"

namespace tolvane {
namespace {

// A name with a wildcard is a pattern: confirming it lists the files that
// match and keeps the dialog open, as the classic open dialog does, so that
// the initial name "*.txt" in the name box never becomes a file of that name.
class OpenDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList typed = selectedFiles();
        if (!typed.isEmpty()) {
            const QFileInfo name(typed.constFirst());
            const QString pattern = name.fileName();
            if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) {
                setDirectory(name.absolutePath());
                setNameFilter(pattern);
                selectFile(pattern);
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

std::string QtFileNameDialog::AskOpen(const std::string& title, const std::string& initialName,
                                      const std::string& filter) {
    OpenDialog dialog(DialogOwner(), QString::fromStdString(title));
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
    // The name box opens on the initial name, selected, so that typing replaces it.
    dialog.selectFile(QString::fromStdString(initialName));
    ShowOnlyOverOwner(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return initialName;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace tolvane
