// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer of files the user names keeps what the file's owner set:
// who may read it while it is written, its owner and group, its write
// protection, its other names, and the links that lead to it.
#include "output/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/core_fakes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// Someone other than the user running the tests, and a group of theirs.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

class ReplacingFileTrust : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvane_trust_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Names() const { return Names(folder_); }
    static void Put(const std::string& path, const std::string& text, mode_t mode = 0644) {
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
    }
    static struct stat Stat(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
    // The refusal's message, or "written" when nothing was refused.
    std::string Refusal(const std::string& path, const std::string& bytes = "new") {
        try {
            WriteReplacingFile(files_, path, bytes);
            return "written";
        } catch (const FileError& refused) {
            return refused.what();
        }
    }

    fs::path folder_;
    StdioTextFiles files_;
};

TEST_F(ReplacingFileTrust, TheNewBytesAreReadableByNoOneTheOldFileDidNotLetReadThem) {
    const struct {
        const char* name;
        mode_t mode;
    } rows[] = {{"owner alone", 0600}, {"owner and group", 0640}, {"group reads", 0460}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string target = Path("private.qti");
        Put(target, "earlier", row.mode);
        std::vector<mode_t> seen;
        WriteReplacingFile(files_, target, [&](TextFile& file) {
            // While the first bytes go out, the partial file is there to look at.
            for (const std::string& name : Names()) {
                if (name.rfind(".private.qti.", 0) == 0)
                    seen.push_back(Stat(Path(name)).st_mode & 07777);
            }
            file.Write("the new set");
        });
        EXPECT_EQ(seen, std::vector<mode_t>{row.mode});
        EXPECT_EQ(Stat(target).st_mode & 07777, row.mode);
        EXPECT_EQ(ReadFile(target), "the new set");
    }
}

TEST_F(ReplacingFileTrust, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to someone else";
    const std::string target = Path("theirs.gift");
    Put(target, "earlier", 0640);
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
    WriteReplacingFile(files_, target, "new");
    const struct stat after = Stat(target);
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(ReplacingFileTrust, AWriteProtectedFileIsReplacedOnlyWhenTheUserWasAsked) {
    const std::string target = Path("kept.xml");
    Put(target, "earlier", 0444);
    EXPECT_TRUE(IsWriteProtected(target));
    EXPECT_EQ(Refusal(target),
              "Cannot write \"" + target + "\": it is write-protected, and is left as it was.");
    EXPECT_EQ(ReadFile(target), "earlier");
    WriteReplacingFile(files_, target, "asked", WriteProtectedFile::Replace);
    EXPECT_EQ(ReadFile(target), "asked");
    EXPECT_EQ(Stat(target).st_mode & 07777, 0444u);
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.xml"});

    Put(Path("open.xml"), "earlier", 0644);
    EXPECT_FALSE(IsWriteProtected(Path("open.xml")));
}

TEST_F(ReplacingFileTrust, AFileOfTwoNamesIsNotPartedFromItsOtherName) {
    const std::string target = Path("exam.gift");
    Put(target, "earlier");
    ASSERT_EQ(::link(target.c_str(), Path("copy.gift").c_str()), 0);
    EXPECT_EQ(Refusal(target), "Cannot write \"" + target +
                                   "\": the file has 2 names (hard links), which replacing it "
                                   "would part; it is left as it was.");
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(ReadFile(Path("copy.gift")), "earlier");
    EXPECT_EQ(Stat(target).st_nlink, 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"copy.gift", "exam.gift"}));
}

TEST_F(ReplacingFileTrust, ALinkToAFileIsFollowedAndKeptOneToNothingOrInALoopIsRefused) {
    Put(Path("real.gift"), "old");
    fs::create_directory(folder_ / "links");
    fs::create_symlink("../real.gift", folder_ / "links" / "relative");
    fs::create_symlink(folder_ / "links" / "relative", folder_ / "links" / "chained");
    fs::create_symlink("missing.gift", folder_ / "dangling");
    fs::create_symlink("loop-b", folder_ / "loop-a");
    fs::create_symlink("loop-a", folder_ / "loop-b");
    const struct {
        const char* name;
        std::string path;
        std::string expected;
    } rows[] = {
        {"relative link", Path("links/relative"), "written"},
        {"link to a link", Path("links/chained"), "written"},
        {"dangling link", Path("dangling"),
         "Cannot write \"" + Path("dangling") + "\": it is a link to \"" + Path("missing.gift") +
             "\", which does not exist."},
        {"loop", Path("loop-a"),
         "Cannot write \"" + Path("loop-a") + "\": its links lead round in a loop."},
        {"a loop on the way", Path("loop-a/x.gift"),
         "Cannot write \"" + Path("loop-a/x.gift") + "\": its links lead round in a loop."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Refusal(row.path, row.name), row.expected);
    }
    EXPECT_EQ(ReadFile(Path("real.gift")), "link to a link");
    for (const char* link : {"links/relative", "links/chained", "dangling", "loop-a", "loop-b"})
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / link))) << link;
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"dangling", "links", "loop-a", "loop-b", "real.gift"}));
}

// As the kernel's fs.protected_symlinks: in a sticky folder anyone may
// write, a link of a third user is not followed.
TEST_F(ReplacingFileTrust, AStrangersLinkInASharedStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    const fs::path shared = folder_ / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    Put(Path("victim.txt"), "kept");
    const std::string strangers = (shared / "trap.gift").string();
    const std::string own = (shared / "mine.gift").string();
    fs::create_symlink(Path("victim.txt"), strangers);
    ASSERT_EQ(::lchown(strangers.c_str(), kOtherUser, kOtherGroup), 0);
    EXPECT_EQ(Refusal(strangers),
              "Cannot write \"" + strangers + "\": \"" + strangers +
                  "\" is a link in the shared folder \"" + shared.string() +
                  "\" that belongs to neither you nor the folder's owner, and the system follows "
                  "no such link.");
    EXPECT_EQ(ReadFile(Path("victim.txt")), "kept");
    // The user's own link, and a folder that is not shared, are followed.
    fs::create_symlink(Path("victim.txt"), own);
    EXPECT_EQ(Refusal(own, "own link"), "written");
    EXPECT_EQ(ReadFile(Path("victim.txt")), "own link");
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    EXPECT_EQ(Refusal(strangers, "not sticky"), "written");
    EXPECT_EQ(ReadFile(Path("victim.txt")), "not sticky");
}

TEST_F(ReplacingFileTrust, NamesAreBytesAndAStandInForLostBytesIsRefused) {
    const std::string latin1 = Path("r\xe9sum\xe9.gift");
    const std::string lost = Path("r\xEF\xBF\xBDsum\xEF\xBF\xBD.gift");
    Put(lost, "someone else's");
    WriteReplacingFile(files_, latin1, "bytes");
    EXPECT_EQ(ReadFile(latin1), "bytes");
    EXPECT_EQ(ReadFile(lost), "someone else's");
    EXPECT_EQ(Refusal(lost).rfind("Cannot write \"" + lost + "\": the name holds U+FFFD", 0), 0u);
    EXPECT_EQ(ReadFile(lost), "someone else's");
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(ReplacingFileTrust, ANameOfAnyLengthTheFolderTakesCanBeWrittenAndReplaced) {
    for (const std::size_t length : {5u, 200u, 230u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".xml";
        WriteReplacingFile(files_, Path(name), "first");
        WriteReplacingFile(files_, Path(name), "second");
        EXPECT_EQ(ReadFile(Path(name)), "second");
        EXPECT_EQ(Names(), std::vector<std::string>{name});
        fs::remove(Path(name));
    }
}

}  // namespace
}  // namespace tolvane
