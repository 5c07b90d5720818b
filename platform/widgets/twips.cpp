// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tolvane {
namespace {

double DotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

}  // namespace

int Twips(int twips) { return static_cast<int>(std::lround(twips * DotsPerInch() / 1440.0)); }

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

double PixelsToTwips(double pixels) { return pixels * 1440.0 / DotsPerInch(); }

}  // namespace tolvane
