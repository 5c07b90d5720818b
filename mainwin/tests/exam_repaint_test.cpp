// SPDX-License-Identifier: GPL-3.0-or-later
// An exam run holds the window's repaints while its cases run, and gives
// them back before any box it shows and when it ends.
#include <QTemporaryDir>

#include "mainwin/tests/form1_fixture.h"
#include "output/exam_files.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"

namespace tolvane::testing {
namespace {

class ExamRepaintTest : public Form1Test {
protected:
    ExamRepaintTest() {
        // Notes whether the main window repaints at the moment a box is shown.
        fakes.messages.whileShown = [this](const MessageRecord& box) {
            shown.emplace_back(box.text, form->updatesEnabled());
        };
        form->show();
    }
    std::string File(const char* name) const { return dir.filePath(name).toStdString(); }

    std::vector<std::pair<std::string, bool>> shown;
    RecordingTextFiles files;
    ScopedCoreServices core{nullptr, nullptr, &files};
    QTemporaryDir dir;
};

TEST_F(ExamRepaintTest, AFinishedRunLeavesTheWindowRepainting) {
    fakes.fileDialog.answers = {File("q.txt"), File("a.txt")};
    AppState.Options.Exams = 10;
    form->Toolbar1_ButtonClick("QA100");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(form->updatesEnabled());
}

TEST_F(ExamRepaintTest, EveryBoxOfARunIsShownOverARepaintingWindow) {
    struct Row {
        const char* name;
        const char* answers;  // the answers file's name
        bool admitsCase;
    };
    const FullDiskFile fullDisk;
    const std::string fullDiskName = fullDisk.Name();
    const Row rows[] = {
        {"answers on a full disk", fullDiskName.c_str(), true},
        {"answers on a device", "/dev/null", true},
        {"answers in a missing folder", "/no/such/folder/a.txt", true},
        {"the same file twice", "q.txt", true},
        {"options that admit no case", "a.txt", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shown.clear();
        const std::string answers =
            row.answers[0] == '/' ? std::string(row.answers) : File(row.answers);
        fakes.fileDialog.answers = {File("q.txt"), answers};
        AppState.Options.Exams = 20;
        AppState.Options.MinpH = AppState.Options.MaxpH = row.admitsCase ? 7.0f : 7.4f;
        if (row.admitsCase) AppState.Options.MaxpH = 7.6f;
        form->Toolbar1_ButtonClick("QA100");
        ASSERT_FALSE(shown.empty());
        for (const auto& [text, repainting] : shown) EXPECT_TRUE(repainting) << text;
        EXPECT_TRUE(form->updatesEnabled());
        EXPECT_EQ(files.OpenCount(), 0);
    }
}

}  // namespace
}  // namespace tolvane::testing
