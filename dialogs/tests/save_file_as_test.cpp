// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a window saves a file the user names: the "save" dialog, a
// question before an existing file is replaced, the bytes through the
// replacing writer, and a reason in a box when they cannot be written.
#include "gui/save_file_as.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/qt/dialog_owner.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

using testing::MessageRecord;
using testing::ReadFile;

class SaveFileAsTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const {
        return folder.filePath(QLatin1String(name)).toStdString();
    }
    std::size_t FilesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size();
    }

    QTemporaryDir folder;
    testing::ScopedDesktopFakes fakes;
    testing::RecordingTextFiles files;
    testing::ScopedCoreServices core{nullptr, nullptr, &files};
    QWidget owner;
};

struct AskRow {
    const char* name;
    const char* answer;    // the dialog's answer, a name in the folder; "" cancels
    const char* existing;  // a file made beforehand, or nullptr
    bool replace;          // the answer to the question, if one is asked
    bool asked;            // whether the replace question is asked
    bool named;            // whether a name comes back
};

TEST_F(SaveFileAsTest, AsksThroughTheSaveDialogAndBeforeReplacingARegularFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.csv")));
    const AskRow rows[] = {
        {"cancelled", "", nullptr, true, false, false},
        {"new name", "new.csv", nullptr, true, false, true},
        {"existing, replaced", "old.csv", "old.csv", true, true, true},
        {"existing, kept", "old.csv", "old.csv", false, true, false},
        // The writer refuses it with its reason; no question first.
        {"folder", "folder.csv", nullptr, true, false, true},
    };
    for (const AskRow& row : rows) {
        SCOPED_TRACE(row.name);
        fakes.fileDialog.calls.clear();
        fakes.messages.log.clear();
        if (row.existing) std::ofstream(Path(row.existing)) << "earlier";
        const std::string answer = *row.answer ? Path(row.answer) : std::string();
        fakes.fileDialog.answers = {answer};
        fakes.messages.answers = {row.replace};
        const std::optional<SaveTarget> chosen =
            AskSaveFileName(&owner, "Save Results As", "results.csv", "*.csv");

        ASSERT_EQ(fakes.fileDialog.calls.size(), 1u);
        EXPECT_TRUE(fakes.fileDialog.calls[0].save);
        EXPECT_EQ(fakes.fileDialog.calls[0].title, "Save Results As");
        EXPECT_EQ(fakes.fileDialog.calls[0].initialName, "results.csv");
        EXPECT_EQ(fakes.fileDialog.calls[0].filter, "*.csv");
        if (row.asked) {
            ASSERT_EQ(fakes.messages.log.size(), 1u);
            EXPECT_EQ(fakes.messages.log[0],
                      (MessageRecord{MessageRecord::YesNo,
                                     "\"" + answer + "\" already exists. Replace it?",
                                     "Save Results As"}));
        } else {
            EXPECT_TRUE(fakes.messages.log.empty());
        }
        ASSERT_EQ(chosen.has_value(), row.named);
        if (chosen) {
            EXPECT_EQ(chosen->name, answer);
            EXPECT_EQ(chosen->protectedFile, WriteProtectedFile::Refuse);
        }
    }
    EXPECT_TRUE(files.events.empty());  // asking writes nothing
}

// A named pipe chosen as the name is refused with the writer's reason, not
// asked about and never opened: the save does not wait for a reader.
TEST_F(SaveFileAsTest, ANamedPipeIsRefusedWithoutWaitingForAReader) {
    testing::NamedPipe pipe(Path("pipe.csv"), testing::NamedPipe::NoReader);
    fakes.fileDialog.answers = {Path("pipe.csv")};
    EXPECT_FALSE(SaveFileAs(&owner, "Save Results As", "results.csv", "*.csv",
                            [](const std::string&) { return std::string("Case,pH\r\n"); }));
    EXPECT_FALSE(pipe.Rescued()) << "the save waited on the pipe";
    EXPECT_EQ(pipe.BytesRead(), 0u);
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::Information);
    EXPECT_EQ(fakes.messages.log[0].title, "Save Results As");
}

// The question and the failure's box belong to the window that saves, and
// to it only while it saves.
TEST_F(SaveFileAsTest, ItsBoxesBelongToTheSavingWindow) {
    std::ofstream(Path("old.csv")) << "earlier";
    fakes.fileDialog.answers = {Path("old.csv")};
    fakes.messages.answers = {true};
    std::vector<QWidget*> owners;
    fakes.messages.whileShown = [&](const MessageRecord&) { owners.push_back(DialogOwner()); };
    EXPECT_FALSE(SaveFileAs(&owner, "Save Results As", "results.csv", "*.csv",
                            [](const std::string&) -> std::string { throw FileError("No."); }));
    EXPECT_EQ(owners, (std::vector<QWidget*>{&owner, &owner}));
    EXPECT_EQ(DialogOwner(), nullptr);
    EXPECT_EQ(ReadFile(Path("old.csv")), "earlier");
}

TEST_F(SaveFileAsTest, ReplacesAnExistingFileWholeThroughTheWriter) {
    const std::string target = Path("old.csv");
    std::ofstream(target) << "earlier";
    fakes.fileDialog.answers = {target};
    fakes.messages.answers = {true};
    std::string madeFor;
    EXPECT_TRUE(SaveFileAs(&owner, "Save Results As", "results.csv", "*.csv",
                           [&](const std::string& fileName) {
                               madeFor = fileName;
                               return std::string("Case,pH\r\n");
                           }));
    EXPECT_EQ(madeFor, target);
    EXPECT_EQ(ReadFile(target), "Case,pH\r\n");
    // The bytes went to a new file beside the target, never into it.
    ASSERT_FALSE(files.events.empty());
    for (const testing::FileEvent& event : files.events) EXPECT_NE(event.path, target);
    EXPECT_EQ(files.OpenCount(), 0);
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(fakes.messages.log.size(), 1u);  // the question only
}

struct FailureRow {
    const char* name;
    const char* answer;
    bool contentFails;  // the content cannot be made for this name
    std::string message;
};

TEST_F(SaveFileAsTest, WhatCannotBeWrittenIsToldWithItsReasonAndLeavesNothing) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.csv")));
    const FailureRow rows[] = {
        {"content refused", "new.txt", true, "End the name in .csv."},
        {"folder", "folder.csv", false, "\"" + Path("folder.csv") + "\" is a folder, not a file."},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        fakes.messages.log.clear();
        fakes.fileDialog.answers = {Path(row.answer)};
        EXPECT_FALSE(SaveFileAs(&owner, "Save Results As", "results.csv", "*.csv",
                                [&](const std::string&) -> std::string {
                                    if (row.contentFails) throw FileError("End the name in .csv.");
                                    return "Case\r\n";
                                }));
        ASSERT_EQ(fakes.messages.log.size(), 1u);
        EXPECT_EQ(fakes.messages.log[0],
                  (MessageRecord{MessageRecord::Information, row.message, "Save Results As"}));
    }
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(SaveFileAsTest, ACancelledDialogMakesAndWritesNothing) {
    bool made = false;
    EXPECT_FALSE(
        SaveFileAs(&owner, "Save Results As", "results.csv", "*.csv", [&](const std::string&) {
            made = true;
            return std::string();
        }));
    EXPECT_FALSE(made);
    EXPECT_TRUE(files.events.empty());
    EXPECT_TRUE(fakes.messages.log.empty());
}

}  // namespace
}  // namespace tolvane
