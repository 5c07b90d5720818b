// SPDX-License-Identifier: GPL-3.0-or-later
// Every window that saves a file the user names does it the one way: the
// dialog of the "save" kind, a question before an existing file is
// replaced, and the file through the replacing writer.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "dialogs/export_exam_window.h"
#include "map/acid_base_map_window.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "practice/practice_window.h"

namespace tolvane::testing {
namespace {

struct SavingRow {
    const char* name;
    const char* title;          // of the dialog and the question
    const char* suggestedName;  // the dialog's initial name
    const char* filter;
    const char* file;        // the name the user gives
    const char* startsWith;  // what the written file starts with
    // Saves as the user does; the dialog's and the question's answers are queued.
    std::function<void(ScopedDesktopFakes&)> save;
};

void PrintTo(const SavingRow& row, std::ostream* out) { *out << row.name; }

// The window's Save action, as Ctrl+S or the menu starts it.
template <class Window>
std::function<void(ScopedDesktopFakes&)> TriggerOn(const char* action) {
    return [action](ScopedDesktopFakes&) {
        Window window;
        Child<QAction>(window, action)->trigger();
    };
}

// Browse chooses the file; Export then writes the set to the name it shows.
void BrowseThenExport(ScopedDesktopFakes& fakes) {
    QWidget owner;
    fakes.toolkit.handlers.push_back([](QDialog& dialog) {
        Child<QPushButton>(dialog, "browseButton")->click();
        if (!Child<QLineEdit>(dialog, "fileEdit")->text().isEmpty())
            Child<QPushButton>(dialog, "exportButton")->click();
    });
    OpenExportExamWindow(&owner);
}

class SavingWindowTest : public ::testing::TestWithParam<SavingRow> {
protected:
    std::string Target() const {
        return folder.filePath(QString::fromLatin1(GetParam().file)).toStdString();
    }
    // Saves over an earlier file, answering the question with `replace`.
    void SaveOverEarlier(bool replace) {
        std::ofstream(Target()) << "earlier";
        fakes.fileDialog.answers = {Target()};
        fakes.messages.answers = {replace};
        GetParam().save(fakes);
        ASSERT_EQ(fakes.fileDialog.calls.size(), 1u);
        const FakeFileNameDialog::Call& asked = fakes.fileDialog.calls[0];
        EXPECT_TRUE(asked.save);  // the dialog whose button says "Save"
        EXPECT_EQ(asked.title, GetParam().title);
        EXPECT_EQ(asked.initialName, GetParam().suggestedName);
        EXPECT_EQ(asked.filter, GetParam().filter);
        ASSERT_FALSE(fakes.messages.log.empty());
        EXPECT_EQ(
            fakes.messages.log[0],
            (MessageRecord{MessageRecord::YesNo, "\"" + Target() + "\" already exists. Replace it?",
                           GetParam().title}));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    QTemporaryDir folder;
    ScopedDesktopFakes fakes;
    RecordingTextFiles files;
    ScopedCoreServices core{nullptr, nullptr, &files};
};

TEST_P(SavingWindowTest, AnExistingFileIsReplacedWholeThroughTheWriterAfterAYes) {
    SaveOverEarlier(true);
    EXPECT_EQ(fakes.messages.log.size(), 1u) << fakes.messages.log.back().text;
    EXPECT_EQ(ReadFile(Target()).rfind(GetParam().startsWith, 0), 0u);
    // Written to a new file beside it, which then took its name.
    ASSERT_FALSE(files.events.empty());
    for (const FileEvent& event : files.events) EXPECT_NE(event.path, Target());
    EXPECT_EQ(files.OpenCount(), 0);
}

TEST_P(SavingWindowTest, AnExistingFileIsLeftAsItWasAfterANo) {
    SaveOverEarlier(false);
    EXPECT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(ReadFile(Target()), "earlier");
    EXPECT_TRUE(files.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SavingWindowTest,
    ::testing::Values(SavingRow{"MapPicture", "Save Picture As", "acid-base-map.png", "*.png *.svg",
                                "slide.svg", "<?xml",
                                TriggerOn<AcidBaseMapWindow>("savePictureAction")},
                      SavingRow{"PracticeResults", "Save Results As", "practice-results.csv",
                                "*.csv", "results.csv", "Case,",
                                TriggerOn<PracticeWindow>("saveResultsAction")},
                      SavingRow{"ExportExamSet", kExportExamTitle, "*.xml", "*.xml", "set.xml",
                                "<?xml", BrowseThenExport}),
    [](const ::testing::TestParamInfo<SavingRow>& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::testing
