// SPDX-License-Identifier: GPL-3.0-or-later
// The gamblegram: the cations (Na, K) in one column against the anions
// (Cl, [HCO3], albumin's share, the rest of the gap) in the other, to one
// scale in mmol/L, so that the gap shows as the block that no measured anion
// fills. The window, its pictures and its print are drawn here.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "engine/electrolytes.h"

class QPainter;

namespace tolvane {

class GamblegramPainter {
public:
    static void Paint(QPainter& painter, QSizeF size, const ElectrolyteReading& reading);
    static QByteArray Svg(QSize size, const ElectrolyteReading& reading);
};

}  // namespace tolvane
