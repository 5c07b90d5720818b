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

// Writes bytes as the file path. The target may be a regular file, a link to
// one, or a new name; a folder, named pipe, device or socket is refused with
// NotAFileError without being opened. Any other failure throws FileError,
// whose what() names the file.
void WriteReplacingFile(TextFiles& files, const std::string& path, const std::string& bytes);

// The same, with the bytes written by write as it goes: a large file need
// not be held whole. An exception from write fails the file like any other.
void WriteReplacingFile(TextFiles& files, const std::string& path,
                        const std::function<void(TextFile&)>& write);

}  // namespace tolvane
