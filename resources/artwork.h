// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures: the toolbar's picture store, the splash and About
// pictures and the application icon. All are SVG drawings built into the
// program and rendered at the screen's device pixel ratio, so they stay sharp
// at any scale.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tolvane {

// The toolbar's picture store ImageList1: picture N belongs to toolbar
// button N (1 to 11). Any other position gives a null icon.
QIcon ToolbarIcon(int position);
// The same picture as a pixmap of the given logical size.
QPixmap ToolbarPicture(int position, QSize size, qreal devicePixelRatio);

// The splash picture, 467 x 211 logical pixels.
QPixmap SplashPicture(qreal devicePixelRatio);
// The About picture, 134 x 154 logical pixels.
QPixmap AboutPicture(qreal devicePixelRatio);

// The program's own icon, square and scalable.
QIcon ApplicationIcon();

// The resource path of a toolbar drawing.
QString ToolbarPicturePath(int position);  // empty outside 1 to 11

}  // namespace tolvane
