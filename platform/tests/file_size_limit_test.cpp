// SPDX-License-Identifier: GPL-3.0-or-later
// Under a file-size limit (ulimit -f) a write that goes beyond it fails as
// any write does, and the program goes on; without the treatment the
// system ends the process with SIGXFSZ. Each case runs in a child process,
// where the limit is set.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/file_size_limit.h"
#include "platform/text_files.h"

namespace tolvane::testing {
namespace {

constexpr rlim_t kLimitBytes = 4096;

// Writes twice the limit through the program's text files; exits 0 when the
// write failed with a FileError that the caller could report, 1 when it
// passed for written.
[[noreturn]] void WriteBeyondTheLimit(const std::string& path) {
    const rlimit limit{kLimitBytes, kLimitBytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
    try {
        auto file = StdioTextFiles().OpenForWriting(path);
        file->Write(std::string(2 * kLimitBytes, 'x'));
        file->Close();
    } catch (const FileError&) {
        std::_Exit(0);
    }
    std::_Exit(1);
}

class FileSizeLimit : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tolvane-fsize-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/questions.txt";
    }
    void TearDown() override {
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }

    std::string folder_, path_;
};

TEST_F(FileSizeLimit, IsAWriteFailureOnceTreated) {
    EXPECT_EXIT(
        {
            TreatFileSizeLimitAsWriteFailure();
            WriteBeyondTheLimit(path_);
        },
        ::testing::ExitedWithCode(0), "");
}

// What the treatment prevents: the process ended by the signal.
TEST_F(FileSizeLimit, EndsTheProcessUntreated) {
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            WriteBeyondTheLimit(path_);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
}

}  // namespace
}  // namespace tolvane::testing
