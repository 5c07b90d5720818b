// SPDX-License-Identifier: GPL-3.0-or-later
// The window that the message boxes and the file-name dialog belong to.
// A window's commands name it for as long as they run, so that their boxes
// are modal to that window however the command was started (a click, a key
// or a screen reader's press while another window is the active one).
#pragma once

#include <QPointer>
#include <QWidget>

namespace tolvane {

// Names `owner` while it lives; scopes nest, the innermost counts.
class DialogOwnerScope {
public:
    explicit DialogOwnerScope(QWidget* owner);
    ~DialogOwnerScope();
    DialogOwnerScope(const DialogOwnerScope&) = delete;
    DialogOwnerScope& operator=(const DialogOwnerScope&) = delete;

private:
    QPointer<QWidget> previous_;
};

// The owner named now; nullptr outside every scope, and a box without an
// owner blocks every window of the program.
QWidget* DialogOwner();

}  // namespace tolvane
