// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file the user names, the one way every window does it: the
// file-name dialog of the "save" kind, a question before a file of that name
// is replaced, and the bytes through the program's one replacing writer, so
// that a failed write leaves an earlier file as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "output/replacing_file.h"

class QWidget;

namespace tolvane {

// The question asked before an existing file is replaced; it says so when
// the file is write-protected.
std::string ReplaceQuestion(const std::string& fileName, bool writeProtected = false);

// The name chosen, and whether the user agreed to replace a write-protected
// file of that name (only a question that said so lets the writer do it).
struct SaveTarget {
    std::string name;
    WriteProtectedFile protectedFile = WriteProtectedFile::Refuse;
};

// Asks for a file name through the "save" dialog titled `title`, offering
// `suggestedName`, and then, when a regular file of that name exists,
// whether to replace it. The dialog and the question belong to `owner`.
// Nothing when the user cancels the dialog or answers No. Anything else
// than a regular file is not asked about: the writer refuses it.
std::optional<SaveTarget> AskSaveFileName(QWidget* owner, const std::string& title,
                                          const std::string& suggestedName,
                                          const std::string& filter);

// Asks as AskSaveFileName does, then writes what `bytes` makes for the
// chosen name through WriteReplacingFile on Core().files. A FileError from
// `bytes` (the content cannot be made for that name) or from the writer is
// told in a box titled `title`. True when the file was written.
bool SaveFileAs(QWidget* owner, const std::string& title, const std::string& suggestedName,
                const std::string& filter,
                const std::function<std::string(const std::string& fileName)>& bytes);

}  // namespace tolvane
