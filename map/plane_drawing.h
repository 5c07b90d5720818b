// SPDX-License-Identifier: GPL-3.0-or-later
// What the pictures of the acid-base planes share: the faces and colours,
// the cached labels, the hairlines, the axis ticks and the ladder of views,
// so that the bicarbonate and the base-excess view look and scale alike.
#pragma once

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tolvane::plane_drawing {

inline const QColor kBackground(0xff, 0xff, 0xff);
inline const QColor kGrid(0xe3, 0xe6, 0xee);
inline const QColor kFrame(0x33, 0x33, 0x33);
inline const QColor kText(0x11, 0x11, 0x11);
inline const QColor kPoint(0xd0, 0x00, 0x50);

// The plane's sans-serif face at a size in pixels (at least one), made once
// for each size.
const QFont& PixelFont(int pixels, bool bold = false);

// Draws a text aligned in a box, as QPainter::drawText does, from a cache
// of laid-out texts: the labels of a view are the same at every repaint.
// Returns the text's size; with measureOnly it only measures.
QSizeF DrawLabel(QPainter& p, const QRectF& box, int flags, const QString& text,
                 bool measureOnly = false);

// A thin line of one device pixel, drawn by the fast cosmetic stroker.
QPen HairPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine);

// A tick step of 1, 2, 2.5 or 5 times a power of ten, about ten per span.
double TickStep(double span);

// An axis value as the program writes numbers.
QString AxisNumber(double value);

// The smallest step of the ladder 1, 1.5, 2, 3, 5 times a power of ten,
// from `base` up, that holds `value` with the views' margin beyond it.
double LadderFor(double value, double base);

// A picture as an SVG document of size x size pixels, painted by `paint`
// into (0, 0, size).
QByteArray SvgDocument(QSize size, const QString& title, const QString& description,
                       const std::function<void(QPainter&, QSizeF)>& paint);

}  // namespace tolvane::plane_drawing
