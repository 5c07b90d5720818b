// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/replacing_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text_files.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#endif

namespace tolvane {
namespace {

// The system's own bound on the links one name may pass through.
constexpr int kMostLinks = 40;
// A name within a folder is at most 255 bytes on the file systems in use;
// the partial file's name keeps this much of the target's and stays within.
constexpr std::size_t kKeptNameBytes = 200;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the partial file on every way out but the rename.
class PartialFile {
public:
    explicit PartialFile(std::string path) : path_(std::move(path)) {}
    ~PartialFile() {
        if (!kept_) std::remove(path_.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// What is replaced: the regular file the name leads to, or a new name.
struct Target {
    std::string path;  // the file's own name, every link followed
    std::optional<FileAccess> access;
    bool writeProtected = false;
    unsigned links = 1;  // names of the file (hard links)
};

#if !defined(_WIN32)

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something other than a regular file";
}

bool WriteProtected(const std::string& path, const struct stat& info) {
    // Root may write anything; a file nobody may write is still meant to stay.
    if (::geteuid() == 0) return (info.st_mode & 0222) == 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

std::string LinkText(const std::string& link) {
    std::vector<char> text(256);
    for (;;) {
        const ssize_t got = ::readlink(link.c_str(), text.data(), text.size());
        if (got < 0)
            throw FileError("Cannot read the link " + Quoted(link) + ": " + std::strerror(errno));
        if (static_cast<std::size_t>(got) < text.size()) return {text.data(), text.data() + got};
        text.resize(text.size() * 2);
    }
}

// The kernel's protection against links in shared folders: in a sticky
// folder that anyone may write (such as /tmp), a link is followed only by
// its owner or when it belongs to the folder's owner. The rename that
// replaces the file does not go through the link, so the rule is applied
// here as the kernel would apply it to an open.
void RefuseStrangersLink(const std::string& path, const std::string& link,
                         const struct stat& linkInfo) {
    const std::string folder = FolderOf(link);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) return;
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    if (!shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid) return;
    throw FileError("Cannot write " + Quoted(path) + ": " + Quoted(link) +
                    " is a link in the shared folder " + Quoted(folder) +
                    " that belongs to neither you nor the folder's owner, and the system "
                    "follows no such link.");
}

Target Resolve(const std::string& path) {
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT && links == 0) return {at, std::nullopt};
            if (error == ENOENT)
                throw FileError("Cannot write " + Quoted(path) + ": it is a link to " + Quoted(at) +
                                ", which does not exist.");
            if (error == ELOOP)
                throw FileError("Cannot write " + Quoted(path) +
                                ": its links lead round in a loop.");
            throw FileError("Cannot write " + Quoted(path) + ": " + std::strerror(error));
        }
        if (S_ISREG(info.st_mode)) {
            return {at, FileAccess{info.st_uid, info.st_gid, info.st_mode & 07777u},
                    WriteProtected(at, info), static_cast<unsigned>(info.st_nlink)};
        }
        if (!S_ISLNK(info.st_mode)) throw NotAFileError(path, KindOf(info.st_mode));
        if (links == kMostLinks)
            throw FileError("Cannot write " + Quoted(path) + ": its links lead round in a loop.");
        RefuseStrangersLink(path, at, info);
        std::string next = LinkText(at);
        if (next.empty() || next.front() != '/') next = FolderOf(at) + "/" + next;
        at = std::move(next);
    }
}

#else

Target Resolve(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {path, std::nullopt};
    if (!fs::is_regular_file(status)) throw NotAFileError(path, "not a regular file");
    return {path, FileAccess{0, 0, static_cast<unsigned>(status.permissions())},
            (status.permissions() & fs::perms::owner_write) == fs::perms::none};
}

#endif

// A name beside the target that nothing has yet, as short as the folder
// needs whatever the target's length. The leading dot keeps it out of a
// folder's usual listing while it is written.
std::string FreshNameBeside(const std::string& target) {
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    const std::string stem = FolderOf(target) + "/." + LeafOf(target).substr(0, kKeptNameBytes);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + "." + std::to_string(random() % 1000000000ULL) + ".part";
#if !defined(_WIN32)
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 && errno == ENOENT) return candidate;
#else
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
#endif
    }
    throw FileError("Cannot find a free name beside " + Quoted(target) + ".");
}

}  // namespace

bool IsWriteProtected(const std::string& path) {
    try {
        return Resolve(path).writeProtected;
    } catch (const FileError&) {
        return false;  // the writer says what is wrong with the name
    }
}

void WriteReplacingFile(TextFiles& files, const std::string& path, const std::string& bytes,
                        WriteProtectedFile protectedFile) {
    WriteReplacingFile(
        files, path, [&](TextFile& file) { file.Write(bytes); }, protectedFile);
}

void WriteReplacingFile(TextFiles& files, const std::string& path,
                        const std::function<void(TextFile&)>& write,
                        WriteProtectedFile protectedFile) {
    if (path.empty() || path.back() == '/') throw NotAFileError(path, "a folder");
    // Qt and the C++ library put U+FFFD where a name had bytes that are not
    // UTF-8; writing such a name would make a file the user never named.
    if (path.find("\xEF\xBF\xBD") != std::string::npos)
        throw FileError("Cannot write " + Quoted(path) +
                        ": the name holds U+FFFD, which stands for bytes of a name that could "
                        "not be read as UTF-8, so it may not be the name chosen. Nothing was "
                        "written.");
    const Target target = Resolve(path);
    const bool exists = target.access.has_value();
    if (exists && target.writeProtected && protectedFile == WriteProtectedFile::Refuse)
        throw FileError("Cannot write " + Quoted(path) +
                        ": it is write-protected, and is left as it was.");
    if (exists && target.links > 1)
        // A new file under one name would part the names: one would hold the
        // new bytes, the others the old.
        throw FileError("Cannot write " + Quoted(path) + ": the file has " +
                        std::to_string(target.links) +
                        " names (hard links), which replacing it would part; it is left as it "
                        "was.");

    PartialFile partial(FreshNameBeside(target.path));
    try {
        const std::unique_ptr<TextFile> file = files.CreateNew(partial.Path(), target.access);
        write(*file);
        file->Close();
    } catch (const NotAFileError&) {
        throw;
    } catch (const FileError& failure) {
        // The partial file's name means nothing to the user; the target's does.
        throw FileError("Cannot write " + Quoted(path) +
                        (exists ? ", which is left as it was. " : ". ") + failure.what());
    }
    if (std::rename(partial.Path().c_str(), target.path.c_str()) != 0)
        throw FileError("Cannot write " + Quoted(path) + ": " + std::strerror(errno));
    partial.Keep();
}

}  // namespace tolvane
