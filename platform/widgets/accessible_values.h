// SPDX-License-Identifier: GPL-3.0-or-later
// What the scales and the consistency gauge tell assistive technology. A
// scale carries an integer position (pH in hundredths, [HCO3] in tenths), so
// Qt's own interface would have a screen reader say "713" for pH 7.13; a
// scale given a reading here reports the value that its position stands for,
// in its unit, and a gauge given a reading is a read-only indicator that
// says what it shows instead of a movable slider.
#pragma once

#include <QString>

class QAbstractSlider;
class QAccessibleInterface;
class QObject;
class QScrollBar;

namespace tolvane {

// A position p stands for p / positionsPerUnit, written with `decimals`
// decimals and followed by the unit when there is one.
struct ScaleReading {
    int positionsPerUnit = 1;
    int decimals = 0;
    const char* unit = nullptr;
};

// Gives the scale its reading; a scale that changes meaning (the Input
// window's pH or [H+] scale) is given its new reading. The accessible value
// is then the real value, its text the value with its unit.
void SetScaleReading(QScrollBar& scale, ScaleReading reading);

// The value text of a scale with a reading at its current position, as a
// screen reader says it ("7.13", "48.0 mmol/L").
QString ScaleValueText(const QScrollBar& scale);

// Makes the slider a read-only indicator for assistive technology: no
// actions, no settable value, and `reading` (what it shows, in words) as its
// value text and after its name. A new reading is told at once while the
// window is on screen. The first reading must come before assistive
// technology first asks for the gauge, right after it is made.
void SetIndicatorReading(QAbstractSlider& gauge, const QString& reading);

// The accessible interface of every scroll bar and of the gauges above, or
// nullptr for any other object; for the accessibility factory.
QAccessibleInterface* ValueControlInterface(QObject* object);

}  // namespace tolvane
