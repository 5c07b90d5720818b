// SPDX-License-Identifier: GPL-3.0-or-later
// A help page fitted to its view: figures no wider than the page and drawn
// for the screen's pixel density, and room below the last section so that
// any section can be brought to the top of the view.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTextBlock>
#include <QUrl>
#include <functional>

class QTextDocument;

namespace tolvane {

// Reads figure `name` of the page drawn `pixels` device pixels large; an
// empty size asks for its own size. A null image when it cannot.
using FigureReader = std::function<QImage(const QUrl& name, QSize pixels)>;

// Scales every figure of `document` to at most `width` (never above its own
// size, keeping its shape) and draws it anew at `pixelRatio` device pixels
// per pixel, so that it stays sharp at any screen scale.
void FitFigures(QTextDocument* document, qreal width, qreal pixelRatio, const FigureReader& read);

// Draws the page's text `factor` times its own size, the size its style
// sheet gives; a factor of 1 gives back its own size.
void ScaleText(QTextDocument* document, qreal factor);

// The block that holds the anchor `name`; invalid when there is none.
QTextBlock AnchorBlock(const QTextDocument* document, const QString& name);

// Sets the blank room below the page's last block to what the anchor `name`
// needs to reach the top of a view `viewHeight` high, and no more. Without
// such an anchor the page has its ordinary margin.
void MakeRoomBelow(QTextDocument* document, const QString& name, qreal viewHeight);

}  // namespace tolvane
