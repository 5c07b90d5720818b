// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows need from the toolkit beyond their own widgets: modal
// showing, the one pointer for all windows, and ending the program.
#pragma once

class QDialog;

namespace tolvane {

class WindowToolkit {
public:
    virtual ~WindowToolkit() = default;
    // Shows the dialog modally and returns when it has closed.
    virtual int ShowModal(QDialog& dialog) = 0;
    // The hourglass (true) or the arrow (false) for every window.
    virtual void SetBusyPointer(bool busy) = 0;
    // Ends the program at once; no further handler runs.
    virtual void ExitProgram() = 0;
};

}  // namespace tolvane
