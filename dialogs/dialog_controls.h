// SPDX-License-Identifier: GPL-3.0-or-later
// The classic controls the dialogs are built from: captions, boxed value
// labels, horizontal scales and push buttons, each named and placed at a
// rectangle in pixels (from TwipsRect).
#pragma once

#include <QRect>

class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tolvane {

// Sets the control's objectName and geometry.
void PlaceNamed(QWidget* control, const char* name, QRect place);

enum class LineWrap { Off, On };

// A caption aligned top left. With LineWrap::On it runs onto further lines
// inside its own height.
QLabel* MakeCaption(QWidget* parent, const char* name, const char* text, QRect place,
                    LineWrap wrap);

// The value display over a scale: single-line box border, centred text.
QLabel* MakeValueLabel(QWidget* parent, const char* name, const char* text, QRect place);

struct ScaleRange {
    int minimum;
    int maximum;
    int smallStep = 1;
    int largeStep = 10;
};

// A horizontal scale that notifies a dragged thumb only when it is let go,
// and whose arrow keys move the thumb the way they point.
QScrollBar* MakeScale(QWidget* parent, const char* name, QRect place, ScaleRange range,
                      int position);

// A push button that is never a default: Enter presses nothing.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect place);

// Scales that set a single with two decimals (pH, coefficients) run in
// hundredths.
float Hundredths(int position);
int HundredthsPosition(float value);

}  // namespace tolvane
