// SPDX-License-Identifier: GPL-3.0-or-later
// The program keeps nothing between runs: a session of the file-name dialog
// writes nothing under the home folder but the file the user named (Qt's
// dialog would keep its history and last folder in ~/.config). Its own
// program, so that no earlier dialog has read the settings already.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_services.h"
#include "platform/text_files.h"

namespace tolvane::testing {
namespace {

// Types the name into the open dialog and confirms it.
std::string AskTyping(const QString& name) {
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameBox != nullptr) {
            nameBox->selectAll();
            nameBox->insert(name);
            QMetaObject::invokeMethod(dialog, "accept");
        }
        if (dialog->isVisible()) dialog->reject();
    });
    return QtFileNameDialog().AskOpen("Specify a file name for Questions !", "*.txt", "*.txt");
}

QStringList EverythingUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

TEST(FileDialogState, ASessionWritesNothingUnderHomeButTheNamedFiles) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);

    // Two files named in turn, in a folder of their own, as an exam does.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("exam")));
    for (const char* name : {"exam/questions.txt", "exam/answers.txt"}) {
        const std::string answer = AskTyping(home.filePath(QString::fromLatin1(name)));
        ASSERT_EQ(answer, home.filePath(QString::fromLatin1(name)).toStdString());
        auto file = StdioTextFiles().OpenForWriting(answer);
        file->Write("1.\r\n");
        file->Close();
    }
    const QStringList found = EverythingUnder(home.path());
    qputenv("HOME", previousHome);
    EXPECT_EQ(found.join(QStringLiteral(", ")).toStdString(),
              "exam, exam/answers.txt, exam/questions.txt");
}

// The folder of the dialog's settings goes also when the program is ended by
// a signal: the session's end (SIGHUP), kill (SIGTERM), Ctrl+C (SIGINT).
TEST(FileDialogState, ASignalThatEndsTheProgramLeavesNoSettingsFolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QByteArray previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // A run of its own: the dialog once, its settings written, then the signal.
        EXPECT_EXIT(
            {
                const QString name = QDir(temp.path()).filePath(QStringLiteral("q.txt"));
                if (AskTyping(name) == name.toStdString()) std::raise(signalNumber);
                std::_Exit(3);  // the dialog did not answer
            },
            ::testing::KilledBySignal(signalNumber), "");
        qputenv("TMPDIR", previousTemp);
        // The run's own temporary folders (the test's copy of this one, Qt's
        // runtime folder) stay; the dialog's is gone.
        const QStringList left = EverythingUnder(temp.path())
                                     .filter(QRegularExpression(QStringLiteral("(^|/)tolvane-")));
        EXPECT_EQ(left.join(QStringLiteral(", ")).toStdString(), "");
    }
}

}  // namespace
}  // namespace tolvane::testing
