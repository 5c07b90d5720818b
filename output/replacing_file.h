// SPDX-License-Identifier: GPL-3.0-or-later
// A file written whole or not at all: the bytes go to a new file beside the
// target, which then takes the target's name in one step. A failure on the
// way leaves whatever had that name as it was, and no half file.
#pragma once

#include <functional>
#include <string>

namespace tolvane {

class TextFile;
class TextFiles;

// Whether a write-protected file may be replaced: only once the user was
// asked in words that say it is write-protected.
enum class WriteProtectedFile { Refuse, Replace };

// Writes bytes as the file path, a name of bytes used as they are. The
// target may be a regular file, a link to one (the file is replaced, the
// link kept), or a new name; a folder, named pipe, device or socket is
// refused with NotAFileError without being opened. Refused with FileError
// and the reason, and left as they were: a write-protected file (unless
// `protectedFile` says Replace), a file of more than one name (hard links),
// a link that leads nowhere or round in a loop, a link in a shared sticky
// folder that the system would not follow either, and a name holding U+FFFD,
// the stand-in for bytes of a name that were not UTF-8. A replaced file
// keeps its owner, group and mode, and the new bytes are readable by no one
// else while they are written. Any other failure throws FileError, whose
// what() names the file.
void WriteReplacingFile(TextFiles& files, const std::string& path, const std::string& bytes,
                        WriteProtectedFile protectedFile = WriteProtectedFile::Refuse);

// The same, with the bytes written by write as it goes: a large file need
// not be held whole. An exception from write fails the file like any other.
void WriteReplacingFile(TextFiles& files, const std::string& path,
                        const std::function<void(TextFile&)>& write,
                        WriteProtectedFile protectedFile = WriteProtectedFile::Refuse);

// Whether path (through its links) is a file its mode keeps the user from
// writing; for root, one that nobody may write.
bool IsWriteProtected(const std::string& path);

}  // namespace tolvane
