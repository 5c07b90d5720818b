// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/readable_colours.h"

#include <algorithm>
#include <cmath>

#include <QPalette>
#include <QWidget>

namespace tolvane {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mixed(const QColor& colour, const QColor& with, double share) {
    auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(colour.red(), with.red()), mix(colour.green(), with.green()),
                  mix(colour.blue(), with.blue()));
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Black and white text reach the same contrast on a luminance of about
// 0.18: darker than that, light text reads better.
bool IsDarkBackground(const QColor& background) { return RelativeLuminance(background) < 0.18; }

QColor ReadableOn(const QColor& wanted, const QColor& background) {
    if (ContrastRatio(wanted, background) >= kTextContrast) return wanted;
    const QColor away = IsDarkBackground(background) ? QColor(Qt::white) : QColor(Qt::black);
    // The least share that reads, in steps too fine to see.
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const QColor mixed = Mixed(wanted, away, static_cast<double>(step) / kSteps);
        if (ContrastRatio(mixed, background) >= kTextContrast) return mixed;
    }
    return away;
}

QColor GivenColourOn(const QColor& given, const QColor& background) {
    return IsDarkBackground(background) ? ReadableOn(given, background) : given;
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

}  // namespace tolvane
