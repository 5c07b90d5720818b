// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file-name dialog of the open kind as the exam command uses it: the
// initial name in the name box, a wildcard name that filters the list
// instead of naming a file, the full name of a chosen file, and the initial
// name back on a cancel, and a typed name with quotation marks taken whole.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qt/qt_services.h"
#include "platform/text_files.h"

namespace tolvane::testing {
namespace {

constexpr char kTitle[] = "Specify a file name for Questions !";

class FileNameDialogTest : public ::testing::Test {
protected:
    // Runs the dialog; `user` acts on it once it shows, and must close it.
    std::string Ask(std::function<void(QFileDialog&, QLineEdit&)> user) {
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nameBox == nullptr) {
                ADD_FAILURE() << "the dialog has no name box";
                dialog->reject();
                return;
            }
            user(*dialog, *nameBox);
            // Whatever the user left open is cancelled, so that nothing waits.
            if (dialog->isVisible()) dialog->reject();
        });
        return saveKind ? QtFileNameDialog().AskSave("Save Picture As", "*.txt", "*.txt")
                        : QtFileNameDialog().AskOpen(kTitle, "*.txt", "*.txt");
    }

    static void Confirm(QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); }

    static void Type(QLineEdit& nameBox, const QString& name) {
        nameBox.selectAll();
        nameBox.insert(name);
    }

    bool shown = false;
    bool saveKind = false;  // the save dialog (Save Picture As) instead of the open one
    QTemporaryDir folder;
};

TEST_F(FileNameDialogTest, OpensWithTheInitialNameSelectedInItsNameBox) {
    std::string title, name, selected, filter;
    const std::string answer = Ask([&](QFileDialog& dialog, QLineEdit& nameBox) {
        title = dialog.windowTitle().toStdString();
        name = nameBox.text().toStdString();
        selected = nameBox.selectedText().toStdString();
        filter = dialog.selectedNameFilter().toStdString();
        dialog.reject();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, kTitle);
    EXPECT_EQ(name, "*.txt");
    EXPECT_EQ(selected, "*.txt");
    EXPECT_EQ(filter, "*.txt");
    EXPECT_EQ(answer, "*.txt");
}

struct PatternRow {
    const char* name;
    const char* typed;
};

void PrintTo(const PatternRow& row, std::ostream* out) { *out << row.name; }

class ConfirmedPattern : public FileNameDialogTest,
                         public ::testing::WithParamInterface<PatternRow> {};

// The initial name confirmed untouched, or any name with a wildcard: the list
// is filtered by it, the dialog stays open, and no file of that name is made.
TEST_P(ConfirmedPattern, FiltersTheListAndKeepsTheDialogOpen) {
    ASSERT_TRUE(folder.isValid());
    bool openAfterConfirm = false;
    std::string filter;
    const std::string answer = Ask([&](QFileDialog& dialog, QLineEdit& nameBox) {
        dialog.setDirectory(folder.path());
        Type(nameBox, QString::fromLatin1(GetParam().typed));
        Confirm(dialog);
        openAfterConfirm = dialog.isVisible();
        filter = dialog.selectedNameFilter().toStdString();
        dialog.reject();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(openAfterConfirm);
    EXPECT_EQ(filter, GetParam().typed);
    EXPECT_EQ(answer, "*.txt");
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Patterns, ConfirmedPattern,
                         ::testing::Values(PatternRow{"InitialName", "*.txt"},
                                           PatternRow{"AllFiles", "*.*"},
                                           PatternRow{"OneCharacter", "exam?.txt"}),
                         [](const ::testing::TestParamInfo<PatternRow>& info) {
                             return std::string(info.param.name);
                         });

struct ChosenRow {
    const char* name;
    const char* typed;
    const char* chosen;
    bool exists;
};

void PrintTo(const ChosenRow& row, std::ostream* out) { *out << row.name; }

class ChosenFile : public FileNameDialogTest, public ::testing::WithParamInterface<ChosenRow> {};

// A new or an existing file, taken without a question, by its full name.
TEST_P(ChosenFile, GivesTheFullName) {
    ASSERT_TRUE(folder.isValid());
    const ChosenRow& row = GetParam();
    const QString chosen = folder.filePath(QString::fromLatin1(row.chosen));
    if (row.exists) {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string answer = Ask([&](QFileDialog& dialog, QLineEdit& nameBox) {
        Type(nameBox, folder.filePath(QString::fromLatin1(row.typed)));
        Confirm(dialog);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(answer, chosen.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChosenFile,
    ::testing::Values(ChosenRow{"NewFile", "questions.txt", "questions.txt", false},
                      ChosenRow{"ExistingFile", "answers.txt", "answers.txt", true},
                      ChosenRow{"NoExtension", "questions", "questions.txt", false}),
    [](const ::testing::TestParamInfo<ChosenRow>& info) { return std::string(info.param.name); });

struct QuotedRow {
    const char* name;
    const char* typed;   // in the dialog's folder
    const char* chosen;  // the file that the answer names, in that folder
    bool save = false;   // asked in the save dialog
};

void PrintTo(const QuotedRow& row, std::ostream* out) { *out << row.name; }

class QuotedName : public FileNameDialogTest, public ::testing::WithParamInterface<QuotedRow> {};

// Qt's dialog reads quotation marks as separating several names. A typed
// name is one name, quotes and all: the file written is the one it names,
// and no other file, in the dialog's folder or the working folder, changes.
TEST_P(QuotedName, NamesTheTypedFileAndNoOther) {
    const QuotedRow& row = GetParam();
    QTemporaryDir working;
    ASSERT_TRUE(folder.isValid() && working.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x")));
    const QStringList others{QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                             QStringLiteral("c.txt"), QStringLiteral("x/a"),
                             QStringLiteral("x/b.txt")};
    for (const QString& dir : {folder.path(), working.path()}) {
        QDir(dir).mkpath(QStringLiteral("x"));
        for (const QString& other : others) {
            QFile file(QDir(dir).filePath(other));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept\n");
        }
    }
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    saveKind = row.save;
    const std::string answer = Ask([&](QFileDialog& dialog, QLineEdit& nameBox) {
        dialog.setDirectory(folder.path());
        Type(nameBox, QString::fromLatin1(row.typed));
        Confirm(dialog);
    });
    QDir::setCurrent(previous);
    ASSERT_TRUE(shown);
    EXPECT_EQ(answer, folder.filePath(QString::fromLatin1(row.chosen)).toStdString());

    // What the exam command does with the answer: write the questions there.
    auto written = StdioTextFiles().OpenForWriting(answer);
    written->Write("100 questions\n");
    written->Close();
    for (const QString& dir : {folder.path(), working.path()}) {
        for (const QString& other : others) {
            QFile file(QDir(dir).filePath(other));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            EXPECT_EQ(file.readAll(), "kept\n") << file.fileName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, QuotedName,
    ::testing::Values(QuotedRow{"QuoteInside", "x/a\"b.txt", "x/a\"b.txt"},
                      QuotedRow{"QuoteWithoutExtension", "a\"b", "a\"b.txt"},
                      QuotedRow{"QuotedName", "\"c.txt\"", "\"c.txt\""},
                      QuotedRow{"TwoQuotedNames", "\"a.txt\" \"b.txt\"", "\"a.txt\" \"b.txt\""},
                      QuotedRow{"SaveQuoteInside", "x/a\"b.txt", "x/a\"b.txt", true},
                      QuotedRow{"SaveTwoQuotedNames", "\"a.txt\" \"b.txt\"", "\"a.txt\" \"b.txt\"",
                                true}),
    [](const ::testing::TestParamInfo<QuotedRow>& info) { return std::string(info.param.name); });

TEST_F(FileNameDialogTest, ACancelAfterTypingGivesTheInitialNameBack) {
    const std::string answer = Ask([&](QFileDialog& dialog, QLineEdit& nameBox) {
        Type(nameBox, folder.filePath(QStringLiteral("questions.txt")));
        dialog.reject();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(answer, "*.txt");
}

}  // namespace
}  // namespace tolvane::testing
