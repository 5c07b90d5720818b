// SPDX-License-Identifier: GPL-3.0-or-later
// A file written whole or not at all: the bytes go to a new file beside the
// target, which then takes the target's name in one step. A failure on the
// way leaves whatever had that name as it was, and no half file.
#pragma once

#include <string>

namespace tolvane {

class TextFiles;

// Writes bytes as the file path. The target may be a regular file, a link to
// one, or a new name; a folder, named pipe, device or socket is refused with
// NotAFileError without being opened. Any other failure throws FileError,
// whose what() names the file.
void WriteReplacingFile(TextFiles& files, const std::string& path, const std::string& bytes);

}  // namespace tolvane
