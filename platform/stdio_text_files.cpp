// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/text_files.h"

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

}  // namespace

std::unique_ptr<TextFile> StdioTextFiles::OpenForWriting(const std::string& path) {
    // Binary mode: the exam texts carry their own CR LF pairs.
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) throw FileError(Describe("Cannot open", path, errno));
    return std::make_unique<StdioTextFile>(stream, path);
}

}  // namespace tolvane
