// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text files opened for writing. Every operation is checked: a failed
// open, write or close throws FileError, so a full disk is never a success.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextFiles {
public:
    using Handle = int;
    virtual ~TextFiles() = default;
    // Creates the file, or empties it when it exists.
    virtual Handle OpenForWriting(const std::string& path) = 0;
    // Writes the text as it is, adding nothing.
    virtual void Write(Handle file, const std::string& text) = 0;
    virtual void Close(Handle file) = 0;
    // Closes every file still open; never throws.
    virtual void CloseAll() noexcept = 0;
    virtual int OpenCount() const = 0;
};

// Files on the local file system through the C library.
class StdioTextFiles final : public TextFiles {
public:
    ~StdioTextFiles() override;
    Handle OpenForWriting(const std::string& path) override;
    void Write(Handle file, const std::string& text) override;
    void Close(Handle file) override;
    void CloseAll() noexcept override;
    int OpenCount() const override;

private:
    struct Entry {
        Handle handle;
        void* stream;  // std::FILE*
        std::string path;
    };
    Entry& Find(Handle file);
    std::vector<Entry> open_;
    Handle next_ = 1;
};

}  // namespace tolvane
