// SPDX-License-Identifier: GPL-3.0-or-later
// cmdialog: the file-name dialog of the open kind that the exam generator
// asks for its two file names. The caller sets the title and the initial
// name before each use; the filter is fixed.
#pragma once

#include <string>

namespace tolvane {

class CommonDialog {
public:
    std::string DialogTitle;
    std::string FileName;
    std::string Filter = "*.txt";

    // Shows the dialog modally. FileName then holds the chosen file's full
    // name, or stays as it was when the user cancelled.
    void ShowOpen();
};

}  // namespace tolvane
