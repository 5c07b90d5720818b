// SPDX-License-Identifier: GPL-3.0-or-later
// What the toolkit's pictures of the acid-base planes share: the faces, the
// cached labels, the hairlines and the SVG document, so that the
// bicarbonate and the base-excess view look alike.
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

// A picture as an SVG document of size x size pixels, painted by `paint`
// into (0, 0, size).
QByteArray SvgDocument(QSize size, const QString& title, const QString& description,
                       const std::function<void(QPainter&, QSizeF)>& paint);

}  // namespace tolvane::plane_drawing
