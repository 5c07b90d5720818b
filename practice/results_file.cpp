// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/results_file.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <QCoreApplication>

#include "platform/core_services.h"
#include "platform/text_files.h"

namespace tolvane {

namespace {

namespace fs = std::filesystem;

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        default:
            return "something other than a regular file";
    }
}

// A name beside the target that nothing uses yet: the guarded open empties
// an existing file, so it must not meet one.
fs::path FreshNameBeside(const fs::path& target) {
    const std::string stem = "." + target.filename().string() + "." +
                             std::to_string(QCoreApplication::applicationPid()) + ".";
    for (int n = 0;; ++n) {
        fs::path candidate = target.parent_path() / (stem + std::to_string(n) + ".part");
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
    }
}

}  // namespace

void ReplaceFileText(const std::string& path, const std::string& text) {
    // Looked at before anything is written: renaming over a pipe or a device
    // would replace it rather than refuse it. stat does not block on a pipe.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw NotAFileError(path, KindOf(status.type()));

    // A link is followed: the file it names is replaced, the link stays.
    fs::path target = fs::path(path);
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path resolved = fs::canonical(target, error);
        if (!error) target = resolved;
    }
    const fs::path temporary = FreshNameBeside(target);
    try {
        std::unique_ptr<TextFile> file = Core().files->OpenForWriting(temporary.string());
        file->Write(text);
        file->Close();
        // A replaced file keeps who may read it.
        if (fs::exists(status)) fs::permissions(temporary, status.permissions(), error);
        fs::rename(temporary, target, error);
        if (error) throw FileError("Cannot write \"" + path + "\": " + error.message());
    } catch (...) {
        fs::remove(temporary, error);
        throw;
    }
}

}  // namespace tolvane
