// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/replacing_file.h"

#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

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
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "something other than a regular file";
    }
}

// A name beside the target that nothing has yet. The leading dot keeps it
// out of a folder's usual listing while it is written.
fs::path FreshNameBeside(const fs::path& target) {
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate.replace_filename("." + target.filename().string() + "." +
                                   std::to_string(random() % 1000000000ULL) + ".part");
        std::error_code ec;
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
    }
    throw FileError("Cannot find a free name beside \"" + target.string() + "\".");
}

// Removes the partial file on every way out but the rename.
class PartialFile {
public:
    explicit PartialFile(fs::path path) : path_(std::move(path)) {}
    ~PartialFile() {
        if (!kept_) {
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    const fs::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

}  // namespace

void WriteReplacingFile(TextFiles& files, const std::string& path, const std::string& bytes) {
    WriteReplacingFile(files, path, [&](TextFile& file) { file.Write(bytes); });
}

void WriteReplacingFile(TextFiles& files, const std::string& path,
                        const std::function<void(TextFile&)>& write) {
    fs::path target(path);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) throw NotAFileError(path, KindOf(status.type()));
        // Through a link the file it leads to is replaced, not the link.
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    } else if (target.filename().empty()) {
        throw NotAFileError(path, "a folder");
    }

    PartialFile partial(FreshNameBeside(target));
    try {
        const std::unique_ptr<TextFile> file = files.OpenForWriting(partial.Path().string());
        write(*file);
        file->Close();
    } catch (const NotAFileError&) {
        throw;
    } catch (const FileError& failure) {
        // The partial file's name means nothing to the user; the target's does.
        throw FileError("Cannot write \"" + path + "\"" +
                        (fs::exists(status) ? ", which is left as it was. " : ". ") +
                        failure.what());
    }
    // A replaced file keeps who may read it.
    if (fs::exists(status)) fs::permissions(partial.Path(), status.permissions(), ec);
    fs::rename(partial.Path(), target, ec);
    if (ec) throw FileError("Cannot write \"" + path + "\": " + ec.message());
    partial.Keep();
}

}  // namespace tolvane
