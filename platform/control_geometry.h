// SPDX-License-Identifier: GPL-3.0-or-later
// Places a control at its place and size in twips. The stand-in fonts run a
// little wider than the classic ones, so a control whose text or indicator
// would be clipped grows right and down to its size hint; its corner stays.
#pragma once

class QWidget;

namespace tolvane {

// Call after the control's text and font are set.
void PlaceControl(QWidget* control, int left, int top, int width, int height);

}  // namespace tolvane
