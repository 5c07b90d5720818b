// SPDX-License-Identifier: GPL-3.0-or-later
// Text colours that stay readable on the desktop's palette. The windows
// give some texts a colour of their own (the diagnosis in blue, the status
// box in dark blue, the panel's caption in red) and the About window a
// white background; on a dark palette those colours, or the palette's light
// text on the forced white, all but vanish. The colours stand as given on a
// light background, which is the program's own look, and are lightened on a
// dark one until they reach the contrast that text needs; the palette's own
// text on a forced background is darkened or lightened the same way.
#pragma once

#include <QColor>

class QWidget;

namespace tolvane {

// The contrast that ordinary text needs against its background (WCAG 2 AA).
inline constexpr double kTextContrast = 4.5;

// The relative luminance of a colour (WCAG 2), 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// The contrast ratio of two colours (WCAG 2), from 1 to 21.
double ContrastRatio(const QColor& first, const QColor& second);

// Whether text on this background is a dark palette's light text.
bool IsDarkBackground(const QColor& background);

// `wanted` where it reaches kTextContrast against the background; or else
// `wanted` mixed just enough with white (on a dark background) or black (on
// a light one) that it does.
QColor ReadableOn(const QColor& wanted, const QColor& background);

// A colour the window gives a text: as given on a light background, the
// program's own look; made readable (ReadableOn) on a dark one.
QColor GivenColourOn(const QColor& given, const QColor& background);

// Gives the widget's text (WindowText) the colour `colour`.
void SetTextColour(QWidget& widget, const QColor& colour);

// Gives the widget's text the colour `given`, as GivenColourOn makes it on
// its parent's background, and keeps it so whenever the palette changes
// while the program runs (a desktop switching to a dark theme).
void KeepGivenTextColour(QWidget& widget, const QColor& given);

// Gives the widget's background (Window) its parent's background colour,
// and keeps it so in the same way.
void KeepParentBackground(QWidget& widget);

// Gives the widget's text its window's text colour, where a parent's own
// colour would pass down to it otherwise, and keeps it so in the same way.
void KeepWindowTextColour(QWidget& widget);

}  // namespace tolvane
