// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file the user named so that a failed write leaves the
// earlier file as it was: the text goes to a new file beside it through the
// program's guarded open, which is then renamed over the name.
#pragma once

#include <string>

namespace tolvane {

// Writes `text` as the whole of the file `path` through Core().files.
// Throws NotAFileError, without writing anything, when the name leads to
// a folder, a named pipe, a device or a socket, and FileError when the
// write fails; either way the earlier file is untouched and no temporary
// file is left behind.
void ReplaceFileText(const std::string& path, const std::string& text);

}  // namespace tolvane
