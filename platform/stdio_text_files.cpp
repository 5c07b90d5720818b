// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/text_files.h"

namespace tolvane {
namespace {

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

StdioTextFiles::~StdioTextFiles() { CloseAll(); }

TextFiles::Handle StdioTextFiles::OpenForWriting(const std::string& path) {
    // Binary mode: the exam texts carry their own CR LF pairs.
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) throw FileError(Describe("Cannot open", path, errno));
    open_.push_back(Entry{next_, stream, path});
    return next_++;
}

StdioTextFiles::Entry& StdioTextFiles::Find(Handle file) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [file](const Entry& e) { return e.handle == file; });
    if (it == open_.end()) throw FileError("File handle " + std::to_string(file) + " is not open");
    return *it;
}

void StdioTextFiles::Write(Handle file, const std::string& text) {
    Entry& entry = Find(file);
    auto* stream = static_cast<std::FILE*>(entry.stream);
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size())
        throw FileError(Describe("Cannot write to", entry.path, errno));
}

void StdioTextFiles::Close(Handle file) {
    Entry entry = Find(file);
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [file](const Entry& e) { return e.handle == file; }),
                open_.end());
    // fclose flushes: a full disk shows here if not before.
    if (std::fclose(static_cast<std::FILE*>(entry.stream)) != 0)
        throw FileError(Describe("Cannot close", entry.path, errno));
}

void StdioTextFiles::CloseAll() noexcept {
    for (Entry& entry : open_) std::fclose(static_cast<std::FILE*>(entry.stream));
    open_.clear();
}

int StdioTextFiles::OpenCount() const { return static_cast<int>(open_.size()); }

}  // namespace tolvane
