// SPDX-License-Identifier: GPL-3.0-or-later
// The classic controls the dialogs are built from: captions, boxed value
// labels, horizontal scales and push buttons, each named and placed at a
// rectangle in pixels (from TwipsRect); and the window border, keyboard
// order and texts they share.
#pragma once

#include <initializer_list>
#include <string>

#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tolvane {

// A fixed border with a title, a system menu and a close box, and neither a
// minimise nor a maximise button, for a window of the given type.
Qt::WindowFlags FixedBorderFlags(Qt::WindowType type);

// Tab goes through the controls in the order given.
void SetKeyboardOrder(std::initializer_list<QWidget*> controls);

// A text of the engine (formatted numbers, Latin-1) as the controls show it.
QString Text(const std::string& text);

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
    constexpr ScaleRange(int minimumPosition, int maximumPosition, int smallStepSize = 1,
                         int largeStepSize = 10)
        : minimum(minimumPosition),
          maximum(maximumPosition),
          smallStep(smallStepSize),
          largeStep(largeStepSize) {}

    int minimum;
    int maximum;
    int smallStep;
    int largeStep;
};

// A horizontal scale that notifies a dragged thumb only when it is let go,
// whose arrow keys move the thumb the way they point, and which shows the
// focus mark while it has the focus.
QScrollBar* MakeScale(QWidget* parent, const char* name, QRect place, ScaleRange range,
                      int position);

// A push button that is never a default: Enter presses it only while it
// has the focus (EnterPushButton), never from another control.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect place);

}  // namespace tolvane
