// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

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
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
    StdioTextFiles files_;
};

TEST_F(TextFilesTest, WritesBytesExactlyAndEmptiesAnExistingFile) {
    const fs::path p = dir_ / "q.txt";
    std::ofstream(p) << "old contents that must go";
    const auto h = files_.OpenForWriting(p.string());
    files_.Write(h, "1)\r\npH = 7.4\r\n");
    files_.Close(h);
    EXPECT_EQ(Read(p), "1)\r\npH = 7.4\r\n");
    EXPECT_EQ(files_.OpenCount(), 0);
}

TEST_F(TextFilesTest, OpenInAMissingFolderThrows) {
    EXPECT_THROW(files_.OpenForWriting((dir_ / "no" / "such" / "q.txt").string()), FileError);
    EXPECT_EQ(files_.OpenCount(), 0);
}

TEST_F(TextFilesTest, AFullDiskFailsAtTheLatestOnClose) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const auto h = files_.OpenForWriting("/dev/full");
    EXPECT_THROW(
        {
            files_.Write(h, std::string(100000, 'x'));
            files_.Close(h);
        },
        FileError);
    files_.CloseAll();
    EXPECT_EQ(files_.OpenCount(), 0);
}

TEST_F(TextFilesTest, CloseAllClosesEveryFile) {
    files_.OpenForWriting((dir_ / "a.txt").string());
    files_.OpenForWriting((dir_ / "b.txt").string());
    EXPECT_EQ(files_.OpenCount(), 2);
    files_.CloseAll();
    EXPECT_EQ(files_.OpenCount(), 0);
}

TEST_F(TextFilesTest, AClosedHandleCannotBeWritten) {
    const auto h = files_.OpenForWriting((dir_ / "a.txt").string());
    files_.Close(h);
    EXPECT_THROW(files_.Write(h, "x"), FileError);
}

}  // namespace
}  // namespace tolvane
