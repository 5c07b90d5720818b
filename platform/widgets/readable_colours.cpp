// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/readable_colours.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace tolvane {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor ParentBackground(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    return (parent != nullptr ? parent : &widget)->palette().color(QPalette::Window);
}

// Keeps one colour of the widget's palette what `colourFor` makes it, now
// and after every change of the palette that the widget inherits.
class PaletteKeeper final : public QObject {
public:
    PaletteKeeper(QWidget& widget, QPalette::ColorRole role,
                  std::function<QColor(const QWidget&)> colourFor)
        : QObject(&widget), widget_(widget), role_(role), colourFor_(std::move(colourFor)) {
        widget.installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::PaletteChange) Apply();
        return false;
    }

private:
    // Only a colour that differs is set: setting it is a palette change
    // itself, which then ends here.
    void Apply() {
        const QColor colour = colourFor_(widget_);
        if (widget_.palette().color(QPalette::Active, role_) == colour) return;
        QPalette palette = widget_.palette();
        palette.setColor(role_, colour);
        widget_.setPalette(palette);
    }

    QWidget& widget_;
    QPalette::ColorRole role_;
    std::function<QColor(const QWidget&)> colourFor_;
};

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

void KeepGivenTextColour(QWidget& widget, const QColor& given) {
    new PaletteKeeper(widget, QPalette::WindowText, [given](const QWidget& w) {
        return GivenColourOn(given, ParentBackground(w));
    });
}

void KeepParentBackground(QWidget& widget) {
    new PaletteKeeper(widget, QPalette::Window, &ParentBackground);
}

void KeepWindowTextColour(QWidget& widget) {
    new PaletteKeeper(widget, QPalette::WindowText, [](const QWidget& w) {
        return w.window()->palette().color(QPalette::Active, QPalette::WindowText);
    });
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

}  // namespace tolvane
