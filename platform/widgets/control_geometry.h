// SPDX-License-Identifier: GPL-3.0-or-later
// Places a control at its place and size in twips, and a window at its
// place on the screen. The stand-in fonts run a little wider than the
// classic ones, so a control whose text or indicator would be clipped grows
// right and down to its size hint; its corner stays.
#pragma once

class QWidget;

namespace tolvane {

// Call after the control's text and font are set.
void PlaceControl(QWidget* control, int left, int top, int width, int height);

// Places a window on the screen by its outer frame, title bar and border
// included, with the frame's top left corner at left, top twips from the
// primary screen's. The window's size, that of its inside, is set apart.
void PlaceWindow(QWidget* window, int left, int top);

}  // namespace tolvane
