// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/core_fakes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class TextFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("tolvane-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    StdioTextFiles files_;
};

TEST_F(TextFilesTest, WritesBytesExactlyAndEmptiesAnExistingFile) {
    const fs::path p = dir_ / "q.txt";
    std::ofstream(p) << "old contents that must go";
    const auto file = files_.OpenForWriting(p.string());
    EXPECT_EQ(ReadFile(p), "") << "emptied at the opening";
    file->Write("1)\r\npH = 7.4\r\n");
    file->Close();
    EXPECT_EQ(ReadFile(p), "1)\r\npH = 7.4\r\n");
}

TEST_F(TextFilesTest, OpenInAMissingFolderThrows) {
    EXPECT_THROW(files_.OpenForWriting((dir_ / "no" / "such" / "q.txt").string()), FileError);
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(TextFilesTest, AFullDiskFailsAtTheLatestOnClose) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const auto file = files_.OpenForWriting("/dev/full");
    EXPECT_THROW(
        {
            file->Write(std::string(100000, 'x'));
            file->Close();
        },
        FileError);
}

TEST_F(TextFilesTest, AFileLeftOpenIsClosedWithWhatWasWritten) {
    const fs::path p = dir_ / "a.txt";
    files_.OpenForWriting(p.string())->Write("written, never closed by hand");
    EXPECT_EQ(ReadFile(p), "written, never closed by hand");
}

TEST_F(TextFilesTest, AClosedFileCannotBeWrittenOrClosedAgain) {
    const auto file = files_.OpenForWriting((dir_ / "a.txt").string());
    file->Close();
    EXPECT_THROW(file->Write("x"), FileError);
    EXPECT_THROW(file->Close(), FileError);
    EXPECT_EQ(ReadFile(dir_ / "a.txt"), "");
}

}  // namespace
}  // namespace tolvane
