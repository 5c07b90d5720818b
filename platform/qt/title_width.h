// SPDX-License-Identifier: GPL-3.0-or-later
// Room for a window's title. A message box sizes itself to its text and
// buttons, and a short text under a longer title ("Values are consistent"
// under "Valid Parameters!") leaves a window manager too narrow a title bar:
// openbox shows "Valid P...eters!". The box is widened to what its title
// needs in the title bar.
#pragma once

#include <QString>

class QFont;
class QMessageBox;

namespace tolvane {

// The width the title bar needs to show the whole title: the title in the
// bold face of `font` (title bars are bold in most window themes) and room
// for the window's icon and the three title-bar buttons.
int TitleBarWidth(const QString& title, const QFont& font);

// Makes the box at least TitleBarWidth of its title wide, through its own
// layout so that it stays sized by its contents otherwise. Call it once the
// title, text and buttons are set.
void WidenForTitle(QMessageBox& box);

}  // namespace tolvane
