// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name dialog, of the "open" kind and of the "save" kind.
#pragma once

#include <string>

namespace tolvane {

class FileNameDialog {
public:
    virtual ~FileNameDialog() = default;
    // Returns the chosen file's full name, or initialName unchanged when the
    // user cancels. Accepts a file that does not exist yet and asks nothing
    // when it exists. filter is a pattern such as "*.txt".
    virtual std::string AskOpen(const std::string& title, const std::string& initialName,
                                const std::string& filter) = 0;
    // The same with the dialog of the "save" kind, whose button says "Save".
    // It asks nothing when the file exists: the caller asks before it
    // replaces one.
    virtual std::string AskSave(const std::string& title, const std::string& initialName,
                                const std::string& filter) = 0;
};

}  // namespace tolvane
