// SPDX-License-Identifier: GPL-3.0-or-later
// Window geometry is given in twips (1/1440 inch; 15 per pixel at 96 dots
// per inch). These turn it into device-independent pixels for this screen.
#pragma once

#include <QRect>

namespace tolvane {

// Pixels for a length in twips at the primary screen's logical resolution.
int Twips(int twips);
QRect TwipsRect(int left, int top, int width, int height);
// The other way, for pointer positions reported in pixels.
double PixelsToTwips(double pixels);

}  // namespace tolvane
