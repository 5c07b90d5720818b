// SPDX-License-Identifier: GPL-3.0-or-later
// A clear mark on the scale or gauge that has the keyboard focus. The
// style draws scroll bars and sliders alike with and without the focus, so
// a keyboard user could not tell which one the arrow keys move. The mark
// is a frame in the palette's highlight colour just inside the control,
// drawn over the control's own painting while it has the focus.
#pragma once

#include <QScrollBar>
#include <QSlider>

class QPaintEvent;
class QWidget;

namespace tolvane {

// The frame's width in device-independent pixels, whole device pixels at
// any whole scale factor.
inline constexpr int kFocusMarkWidth = 2;

// Paints the frame over the control, when it has the focus.
void PaintFocusMark(QWidget& control);

// A control of type Control that carries the focus mark. It stays a
// Control to Qt: same class name, same accessible role.
template <class Control>
class FocusMarked final : public Control {
public:
    using Control::Control;

protected:
    void paintEvent(QPaintEvent* event) override {
        Control::paintEvent(event);
        PaintFocusMark(*this);
    }
};

using FocusMarkedScale = FocusMarked<QScrollBar>;
using FocusMarkedGauge = FocusMarked<QSlider>;

}  // namespace tolvane
