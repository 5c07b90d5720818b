// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"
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
    for (const std::size_t size : {std::size_t{10}, std::size_t{100000}}) {
        SCOPED_TRACE(size);
        const testing::FullDiskFile full;
        const auto file = files_.OpenForWriting(full.Name());
        EXPECT_THROW(
            {
                file->Write(std::string(size, 'x'));
                file->Close();
            },
            FileError);
    }
}

TEST_F(TextFilesTest, ALinkToARegularFileIsWrittenThrough) {
    std::ofstream(dir_ / "q.txt") << "old";
    fs::create_symlink(dir_ / "q.txt", dir_ / "link.txt");
    const auto file = files_.OpenForWriting((dir_ / "link.txt").string());
    file->Write("new");
    file->Close();
    EXPECT_EQ(ReadFile(dir_ / "q.txt"), "new");
}

// Anything but a regular file is refused at once, named and told what it is,
// and gets no byte: a named pipe with no reader would otherwise hold the
// program for ever.
TEST_F(TextFilesTest, OnlyARegularFileOrANewNameIsOpened) {
    testing::NamedPipe lonely(dir_ / "no-reader", testing::NamedPipe::NoReader);
    testing::NamedPipe read(dir_ / "with-reader", testing::NamedPipe::ReaderWaiting);
    testing::NamedPipe linked(dir_ / "linked", testing::NamedPipe::NoReader);
    fs::create_symlink(linked.Path(), dir_ / "link-to-pipe");
    const testing::BoundSocket socket(dir_ / "socket");
    fs::create_directory(dir_ / "folder");
    struct Row {
        const char* name;
        std::string path;
        const char* kind;
    };
    const Row rows[] = {
        {"named pipe with no reader", lonely.Name(), "a named pipe"},
        {"named pipe with a reader", read.Name(), "a named pipe"},
        {"symbolic link to a named pipe", (dir_ / "link-to-pipe").string(), "a named pipe"},
        {"UNIX socket", socket.Name(), "a socket"},
        {"character device", "/dev/null", "a device"},
        {"folder", (dir_ / "folder").string(), "a folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            files_.OpenForWriting(row.path)->Write("1)\r\n");
            ADD_FAILURE() << "opened and written";
        } catch (const NotAFileError& refused) {
            EXPECT_EQ(refused.what(), "\"" + row.path + "\" is " + row.kind + ", not a file.");
        } catch (const FileError& other) {
            ADD_FAILURE() << "not refused as a non-file: " << other.what();
        }
    }
    EXPECT_FALSE(lonely.Rescued()) << "the open waited for a reader";
    EXPECT_FALSE(linked.Rescued()) << "the open through the link waited for a reader";
    EXPECT_EQ(read.BytesRead(), 0u);
    EXPECT_EQ(lonely.BytesRead() + linked.BytesRead(), 0u);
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
