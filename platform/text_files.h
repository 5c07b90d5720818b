// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text files opened for writing. Every operation is checked: a failed
// open, write or close throws FileError, so a full disk is never a success.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tolvane {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name leads to something other than a regular file: a folder, a named
// pipe, a device or a socket. It was refused without blocking, and nothing
// was emptied or written. what() names the file and what it is.
class NotAFileError : public FileError {
public:
    // kind: "a named pipe", "a device" and the like.
    NotAFileError(const std::string& path, const std::string& kind)
        : FileError("\"" + path + "\" is " + kind + ", not a file.") {}
};

// One open file. Close it to learn whether the last of it reached the disk;
// a file destroyed while still open is closed without a word, as a failure
// path wants.
class TextFile {
public:
    virtual ~TextFile() = default;
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Writes the text as it is, adding nothing.
    virtual void Write(const std::string& text) = 0;
    // A close that fails (the last flush on a full disk) has still released
    // the file.
    virtual void Close() = 0;
};

// Who owns a file and who may do what with it, as the system keeps them.
struct FileAccess {
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;  // the permission bits, set-id and sticky bits included
};

class TextFiles {
public:
    virtual ~TextFiles() = default;
    // Creates the file, or empties it when it exists. Only a regular file or
    // a new name is opened; anything else throws NotAFileError.
    virtual std::unique_ptr<TextFile> OpenForWriting(const std::string& path) = 0;
    // Creates a file of a name that nothing has yet, and fails if something
    // has it. Without `like` it is made as any new file; with it, it is made
    // for its owner alone and then takes like's owner and group (as far as
    // the user may give them) and mode, all before its first byte.
    virtual std::unique_ptr<TextFile> CreateNew(const std::string& path,
                                                const std::optional<FileAccess>& like) = 0;
};

// Files on the local file system through the C library.
class StdioTextFiles final : public TextFiles {
public:
    std::unique_ptr<TextFile> OpenForWriting(const std::string& path) override;
    std::unique_ptr<TextFile> CreateNew(const std::string& path,
                                        const std::optional<FileAccess>& like) override;
};

}  // namespace tolvane
