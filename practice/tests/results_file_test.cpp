// SPDX-License-Identifier: GPL-3.0-or-later
// The practice results are written whole or not at all: a name that is not
// a regular file is refused without blocking, and a failed write leaves the
// earlier file as it was and nothing beside it.
#include "practice/results_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;

// Real files whose writes fail, as on a full disk.
class FailingWrites final : public TextFiles {
public:
    std::unique_ptr<TextFile> OpenForWriting(const std::string& path) override {
        class File final : public TextFile {
        public:
            explicit File(std::unique_ptr<TextFile> disk) : disk_(std::move(disk)) {}
            void Write(const std::string&) override { throw FileError("No space left on device"); }
            void Close() override { disk_->Close(); }

        private:
            std::unique_ptr<TextFile> disk_;
        };
        return std::make_unique<File>(disk_.OpenForWriting(path));
    }

private:
    StdioTextFiles disk_;
};

class ResultsFileTest : public ::testing::Test {
protected:
    fs::path Path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path().toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    QTemporaryDir dir_;
    StdioTextFiles files_;
    ScopedCoreServices core_{nullptr, nullptr, &files_};
};

TEST_F(ResultsFileTest, WritesANewFileAndReplacesAnEarlierOne) {
    const fs::path path = Path("results.csv");
    ReplaceFileText(path.string(), "a,b\r\n");
    EXPECT_EQ(ReadFile(path), "a,b\r\n");
    ReplaceFileText(path.string(), "c\r\n");
    EXPECT_EQ(ReadFile(path), "c\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
}

TEST_F(ResultsFileTest, AReplacedFileKeepsItsPermissions) {
    const fs::path path = Path("results.csv");
    Write(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFileText(path.string(), "new");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ResultsFileTest, ALinkKeepsLeadingToTheReplacedFile) {
    Write(Path("target.csv"), "old");
    fs::create_symlink(Path("target.csv"), Path("link.csv"));
    ReplaceFileText(Path("link.csv").string(), "new");
    EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
    EXPECT_EQ(ReadFile(Path("target.csv")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.csv", "target.csv"}));
}

TEST_F(ResultsFileTest, ANamedPipeIsRefusedWithoutBlockingAndStaysAPipe) {
    NamedPipe pipe(Path("pipe.csv"), NamedPipe::NoReader);
    try {
        ReplaceFileText(pipe.Name(), "a\r\n");
        ADD_FAILURE() << "a named pipe was written";
    } catch (const NotAFileError& error) {
        EXPECT_NE(std::string(error.what()).find("a named pipe"), std::string::npos);
    }
    EXPECT_FALSE(pipe.Rescued());
    EXPECT_TRUE(fs::is_fifo(pipe.Path()));
    EXPECT_EQ(Names(), std::vector<std::string>{"pipe.csv"});
}

TEST_F(ResultsFileTest, AFolderAndADeviceAreRefused) {
    fs::create_directory(Path("folder.csv"));
    const struct {
        std::string path;
        const char* kind;
    } rows[] = {{Path("folder.csv").string(), "a folder"}, {"/dev/null", "a device"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        try {
            ReplaceFileText(row.path, "a");
            ADD_FAILURE() << "written";
        } catch (const NotAFileError& error) {
            EXPECT_NE(std::string(error.what()).find(row.kind), std::string::npos);
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"folder.csv"});
}

TEST_F(ResultsFileTest, AFailedWriteLeavesTheEarlierFileAndNothingBesideIt) {
    Write(Path("results.csv"), "earlier");
    FailingWrites failing;
    const ScopedCoreServices core(nullptr, nullptr, &failing);
    EXPECT_THROW(ReplaceFileText(Path("results.csv").string(), "later"), FileError);
    EXPECT_EQ(ReadFile(Path("results.csv")), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"results.csv"});
}

}  // namespace
}  // namespace tolvane::testing
