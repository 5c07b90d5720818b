// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a described picture of the plane with the window toolkit: each
// role's pen, fill and font as the palette gives them, the labels from the
// cache of laid-out texts.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "plane/plane_picture.h"

class QPainter;

namespace tolvane {

inline QPointF ToQt(plane::Point p) { return {p.x, p.y}; }
inline QRectF ToQt(const plane::Rect& r) { return {r.left, r.top, r.width, r.height}; }
inline QSizeF ToQt(plane::Size s) { return {s.width, s.height}; }
inline QColor ToQt(plane::Colour c) { return QColor(c.red, c.green, c.blue, c.alpha); }
inline plane::Point FromQt(QPointF p) { return {p.x(), p.y()}; }
inline plane::Size FromQt(QSizeF s) { return {s.width(), s.height()}; }

// Texts measured as the painter lays them out, in its own fonts: the
// labels placed by their width stand where they are drawn.
plane::TextMeasure MeasureWith(QPainter& painter);
// The same advances where no painter is at hand: the plot's size, which
// depends on how the legend's words fold, is the same with either.
plane::TextMeasure FontMeasure();

void DrawPicture(QPainter& painter, const plane::Picture& picture);

}  // namespace tolvane
