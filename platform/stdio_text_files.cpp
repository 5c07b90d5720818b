// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/text_files.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tolvane {
namespace {

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " \"" + path + "\": " + std::strerror(error);
}

class StdioTextFile final : public TextFile {
public:
    StdioTextFile(std::FILE* stream, std::string path) : stream_(stream), path_(std::move(path)) {}
    ~StdioTextFile() override {
        if (stream_ != nullptr) std::fclose(stream_);
    }

    void Write(const std::string& text) override {
        if (stream_ == nullptr) throw FileError("\"" + path_ + "\" is closed");
        if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
            throw FileError(Describe("Cannot write to", path_, errno));
    }

    void Close() override {
        if (stream_ == nullptr) throw FileError("\"" + path_ + "\" is closed");
        // fclose flushes: a full disk shows here if not before. The stream
        // is gone either way.
        std::FILE* stream = std::exchange(stream_, nullptr);
        if (std::fclose(stream) != 0) throw FileError(Describe("Cannot close", path_, errno));
    }

private:
    std::FILE* stream_;
    std::string path_;
};

#if !defined(_WIN32)

// What a name that is not a regular file leads to, in the user's words.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something other than a regular file";
}

// Opens without blocking and looks at what was opened before anything is
// emptied: a named pipe with no reader would otherwise hold the program for
// ever, and a device or a pipe with a reader would take the exam's bytes.
// Looking at the open descriptor leaves no gap for the name to change.
std::FILE* OpenRegularFile(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    struct stat info {};
    if (fd < 0) {
        const int error = errno;
        // A pipe with no reader or a socket (ENXIO) and a folder (EISDIR)
        // refuse the open itself; say what the name leads to.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            throw NotAFileError(path, KindOf(info.st_mode));
        throw FileError(Describe("Cannot open", path, error));
    }
    const auto fail = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        throw FileError(Describe(what, path, error));
    };
    if (::fstat(fd, &info) != 0) fail("Cannot look at");
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw NotAFileError(path, KindOf(info.st_mode));
    }
    // A regular file: blocking writes again, and emptied as an open for
    // writing promises.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail("Cannot open");
    if (::ftruncate(fd, 0) != 0) fail("Cannot empty");
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) fail("Cannot open");
    return stream;
}

// A new file, never one that exists: O_EXCL also refuses a link of that
// name. Made for its owner alone when it stands in for a private file, so
// that nobody else can open it before its mode is the earlier file's.
std::FILE* CreateNewFile(const std::string& path, const std::optional<FileAccess>& like) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          like ? 0600 : 0666);
    if (fd < 0) throw FileError(Describe("Cannot open", path, errno));
    const auto fail = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        throw FileError(Describe(what, path, error));
    };
    if (like) {
        // Only root may give a file away; anyone may keep their own. A group
        // the user is not in stays the user's, as with any file they make.
        if (::fchown(fd, like->owner, like->group) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), like->group) != 0 && errno != EPERM)
            fail("Cannot give the owner to");
        // After the owner: a change of owner clears the set-id bits.
        if (::fchmod(fd, like->mode & 07777) != 0) fail("Cannot set who may read");
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) fail("Cannot open");
    return stream;
}

#endif

}  // namespace

std::unique_ptr<TextFile> StdioTextFiles::CreateNew(const std::string& path,
                                                    const std::optional<FileAccess>& like) {
#if defined(_WIN32)
    (void)like;
    std::FILE* stream = std::fopen(path.c_str(), "wbx");
    if (stream == nullptr) throw FileError(Describe("Cannot open", path, errno));
#else
    std::FILE* stream = CreateNewFile(path, like);
#endif
    return std::make_unique<StdioTextFile>(stream, path);
}

std::unique_ptr<TextFile> StdioTextFiles::OpenForWriting(const std::string& path) {
#if defined(_WIN32)
    // Binary mode: the exam texts carry their own CR LF pairs.
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) throw FileError(Describe("Cannot open", path, errno));
#else
    std::FILE* stream = OpenRegularFile(path);
#endif
    return std::make_unique<StdioTextFile>(stream, path);
}

}  // namespace tolvane
