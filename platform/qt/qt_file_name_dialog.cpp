// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QToolButton>

#include <csignal>
#include <cstring>

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_services.h"
#include "platform/widgets/button_keys.h"

namespace tolvane {
namespace {

// A name with a wildcard is a pattern: confirming it lists the files that
// match and keeps the dialog open, as the classic open dialog does, so that
// the initial name "*.txt" in the name box never becomes a file of that name.
//
// A name with a quotation mark is taken whole: Qt's dialog reads quotes as
// separating several names and would answer with another file (a"b.txt gives
// b.txt), which the caller would then overwrite. A quotation mark is a
// character like any other in a file name here.
class NameDialog final : public QFileDialog {
public:
    NameDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
        // Qt's own dialog, the same on every desktop and drivable in tests,
        // and its name box there to watch.
        setOption(QFileDialog::DontUseNativeDialog, true);
        // Its tool buttons (back, forward, parent folder, new folder, list
        // and detail view) are pressed by Enter as every button of the
        // program is; the dialog itself would take Enter as Open or Save.
        for (QToolButton* button : findChildren<QToolButton*>()) AddEnterPress(*button);
        if (auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // Qt answers a typed quotation mark by selecting the files it
            // reads in the list, which writes their names over the typed
            // text; the typed text is put back as it was.
            // That happens while the edit is still being told, so a text
            // set later (a click on a file in the list) stays.
            connect(nameBox, &QLineEdit::textEdited, this,
                    [this](const QString& typed) { typed_ = typed; });
            connect(nameBox, &QLineEdit::textChanged, this, [this, nameBox](const QString& text) {
                if (text != typed_ || nameBox->text() == typed_) return;
                const QSignalBlocker quiet(nameBox);
                nameBox->setText(typed_);
            });
        }
    }

    // The file the user chose, when it was typed whole; empty otherwise, and
    // Qt's own answer holds.
    const QString& WholeName() const { return wholeName_; }

protected:
    void accept() override {
        const QString typed = TypedText();
        const bool whole = typed.contains(QLatin1Char('"'));
        const QStringList selected = selectedFiles();
        const QString first = whole ? QDir(directory()).absoluteFilePath(typed)
                                    : (selected.isEmpty() ? QString() : selected.constFirst());
        if (!first.isEmpty()) {
            const QFileInfo name(first);
            const QString pattern = name.fileName();
            if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) {
                setDirectory(name.absolutePath());
                setNameFilter(pattern);
                selectFile(pattern);
                return;
            }
        }
        if (!whole) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo name(first);
        if (name.isDir()) {
            // As for any folder name: go into it.
            setDirectory(name.absoluteFilePath());
            selectFile(QString());
            return;
        }
        wholeName_ = QDir::cleanPath(name.absoluteFilePath());
        if (name.suffix().isEmpty() && !defaultSuffix().isEmpty())
            wholeName_ += QLatin1Char('.') + defaultSuffix();
        QDialog::accept();
    }

private:
    QString TypedText() const {
        const auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        return nameBox != nullptr ? nameBox->text() : QString();
    }

    QString typed_;  // the name box's text as the user last edited it
    QString wholeName_;
};

#if !defined(_WIN32)

// The folder of the dialog's settings, for the signal handler: plain bytes
// that it may read at any moment.
char storeFolder[4096] = {};

// Removes the folder and what Qt put in it (the settings, their lock and a
// half-written copy), then ends as the signal would have. Only calls that a
// signal handler may make: the folder's entries are read with getdents64.
void RemoveStoreAndEnd(int signalNumber) {
    const int folder = ::open(storeFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        alignas(8) char entries[4096];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
            if (got <= 0) break;
            bool removed = false;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                const char* name = entry->d_name;
                const bool dots =
                    name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
                if (!dots && ::unlinkat(folder, name, 0) == 0) removed = true;
                at += entry->d_reclen;
            }
            // Entries removed while they are read: read the folder again.
            if (removed)
                ::lseek(folder, 0, SEEK_SET);
            else
                break;
        }
        ::close(folder);
        ::rmdir(storeFolder);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// The signals that end a program at a user's or the session's word; a
// program that ignores one (nohup) goes on ignoring it.
void RemoveStoreOnSignals(const QString& folder) {
    const QByteArray bytes = QFile::encodeName(folder);
    if (bytes.size() >= static_cast<qsizetype>(sizeof storeFolder)) return;
    std::memcpy(storeFolder, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signalNumber, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction remove {};
        remove.sa_handler = &RemoveStoreAndEnd;
        sigemptyset(&remove.sa_mask);
        ::sigaction(signalNumber, &remove, nullptr);
    }
}

#endif

// Qt's dialog keeps its history, last folder and layout in the user's
// QtProject settings (~/.config/QtProject.conf) and reads them back in the
// next run; the program stores nothing between runs, so those settings go
// to a folder of their own that is removed when the program ends, also when
// it is ended by a signal.
void KeepDialogStateForThisRunOnly() {
    static const QTemporaryDir store(
        QDir(QDir::tempPath()).filePath(QStringLiteral("tolvane-XXXXXX")));
    static const bool redirected = [] {
        const QString folder = store.isValid() ? store.path() : QStringLiteral("/nonexistent");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
#if !defined(_WIN32)
        if (store.isValid()) RemoveStoreOnSignals(folder);
#endif
        return true;
    }();
    (void)redirected;
}

// Asks for one name in a dialog of the given kind; the initial name when
// the user cancels.
std::string AskName(NameDialog& dialog, const std::string& initialName, const std::string& filter) {
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file is taken without Qt's question: the open kind takes it
    // as it is, and the callers of the save kind ask in the program's own box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QString::fromStdString(filter));
    // A name typed without an extension takes the filter's first one.
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(QString::fromStdString(filter));
    dialog.setDefaultSuffix(suffix.hasMatch() ? suffix.captured(1) : QStringLiteral("txt"));
    // The name box opens on the initial name, selected, so that typing replaces it.
    dialog.selectFile(QString::fromStdString(initialName));
    ShowOnlyOverOwner(dialog);
    if (dialog.exec() != QDialog::Accepted) return initialName;
    if (!dialog.WholeName().isEmpty()) return dialog.WholeName().toStdString();
    if (dialog.selectedFiles().isEmpty()) return initialName;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::string QtFileNameDialog::AskOpen(const std::string& title, const std::string& initialName,
                                      const std::string& filter) {
    KeepDialogStateForThisRunOnly();
    NameDialog dialog(DialogOwner(), QString::fromStdString(title));
    dialog.setObjectName(QStringLiteral("cmdialog"));
    // The "open" kind, but a new file may be named.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return AskName(dialog, initialName, filter);
}

std::string QtFileNameDialog::AskSave(const std::string& title, const std::string& initialName,
                                      const std::string& filter) {
    KeepDialogStateForThisRunOnly();
    NameDialog dialog(DialogOwner(), QString::fromStdString(title));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return AskName(dialog, initialName, filter);
}

}  // namespace tolvane
