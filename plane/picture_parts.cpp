// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/picture_parts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/formats.h"

namespace tolvane::plane {

namespace {

int Px(double pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

Point InSight(Point pixel, const Rect& plot) {
    return {std::clamp(pixel.x, plot.left, plot.Right()),
            std::clamp(pixel.y, plot.top, plot.Bottom())};
}

// Every tick's number, or every second or fifth where they would touch:
// the smallest stride whose numbers keep `gap` apart.
// Numbers that would meet one in `taken` (the other axis's, at the
// corner) are left out; those added are taken.
void AddNumbers(Items& items, const std::vector<double>& values,
                const std::function<TextItem(double)>& number, bool across, double gap,
                const TextMeasure& measure, std::vector<Rect>& taken) {
    std::vector<TextItem> texts;
    std::vector<Rect> drawn;
    for (const double v : values) {
        texts.push_back(number(v));
        drawn.push_back(DrawnRect(texts.back(), measure));
    }
    const auto apart = [&](std::size_t stride) {
        for (std::size_t i = 0; i + stride < drawn.size(); i += stride) {
            const Rect& a = drawn[i];
            const Rect& b = drawn[i + stride];
            const bool clear = across ? b.left - a.Right() >= gap || a.left - b.Right() >= gap
                                      : b.top - a.Bottom() >= gap || a.top - b.Bottom() >= gap;
            if (!clear) return false;
        }
        return true;
    };
    std::size_t stride = 1;
    for (const std::size_t tried : {1u, 2u, 5u, 10u}) {
        stride = tried;
        if (apart(stride)) break;
    }
    // From a round value, so that 0 keeps its number where it is shown.
    std::size_t first = 0;
    for (std::size_t i = 0; i < values.size() && i < stride; ++i) {
        const double steps = values[i] / (values.size() > 1 ? values[1] - values[0] : 1.0);
        if (std::abs(std::fmod(std::round(steps), static_cast<double>(stride))) < 1e-9) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < texts.size(); i += stride) {
        // A pixel from the other axis's numbers and the marks.
        const Rect clear = drawn[i].Adjusted(-1, -1, 1, 1);
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const Rect& r) { return r.Intersects(clear); }))
            continue;
        taken.push_back(drawn[i]);
        items.Add(texts[i]);
    }
}

}  // namespace

void AddAxes(Items& items, const PlaneMapping& map, double xStep, double yStep, double s,
             const std::string& upTitle, bool zeroLine, const TextMeasure& measure,
             const std::vector<Rect>& marks) {
    const Rect plot = map.Plot();
    const Range across = map.Across();
    const Range up = map.Up();
    for (const double v : Ticks(across, xStep, true)) {
        const double x = map.ToPixel(v, up.low).x;
        items.Add(LineItem{{x, plot.top}, {x, plot.Bottom()}, Style::Of(Role::Grid)});
    }
    for (const double v : Ticks(up, yStep, true)) {
        const double y = map.ToPixel(across.low, v).y;
        items.Add(LineItem{{plot.left, y}, {plot.Right(), y}, Style::Of(Role::Grid)});
    }
    if (zeroLine)
        items.Add(LineItem{map.ToPixel(across.low, 0), map.ToPixel(across.high, 0),
                           Style::Of(Role::ZeroLine)});
    const Font tick{Px(11, s), false};
    std::vector<Rect> numbers = marks;
    AddNumbers(
        items, Ticks(across, xStep, false),
        [&](double v) {
            const double x = map.ToPixel(v, up.low).x;
            return TextItem{AxisNumber(v),
                            {x - 30 * s, plot.Bottom() + 3 * s, 60 * s, 14 * s},
                            kAlignHCenter | kAlignTop,
                            tick,
                            Style::Of(Role::Tick),
                            {}};
        },
        true, 6 * s, measure, numbers);
    AddNumbers(
        items, Ticks(up, yStep, false),
        [&](double v) {
            const double y = map.ToPixel(across.low, v).y;
            // 0, not a sum's leftover of -0.
            return TextItem{AxisNumber(std::abs(v) < 1e-9 ? 0.0 : v),
                            {plot.left - 46 * s, y - 7 * s, 40 * s, 14 * s},
                            kAlignRight | kAlignVCenter,
                            tick,
                            Style::Of(Role::Tick),
                            {}};
        },
        false, 3 * s, measure, numbers);
    const Font title{Px(12, s), false};
    items.Text("pCO2 (mmHg)", {plot.left, plot.Bottom() + 20 * s, plot.width, 18 * s}, kAlignCenter,
               title, Style::Of(Role::AxisTitle));
    items.Add(TextItem{upTitle,
                       {-plot.height / 2, -9 * s, plot.height, 18 * s},
                       kAlignCenter,
                       title,
                       Style::Of(Role::AxisTitleUp),
                       {14 * s, plot.Center().y}});
}

std::string StatusWords(const std::string& values, float pH, bool consistent) {
    const std::string shown = FormatPattern(pH, "#.##");
    return consistent ? values + ", pH " + shown : values + ": inconsistent with pH " + shown;
}

Rect StatusMark(Point pixel, const Rect& plot, double s) {
    const Point at = InSight(pixel, plot);
    return {at.x - 9 * s, at.y - 9 * s, 18 * s, 18 * s};
}

StatusPlace PlaceStatus(Point pixel, const Rect& plot, std::string text, double s,
                        const TextMeasure& measure, LabelPlacer& placer) {
    StatusPlace place;
    place.at = InSight(pixel, plot);
    // Smaller where the words would not fit beside the point in the plot.
    place.font = Font{Px(12, s), true};
    const auto width = [&] { return measure.advance(text, place.font) + 8 * s; };
    while (place.font.pixels > 8 && width() > plot.width - 24 * s) --place.font.pixels;
    // Above right of the point, clear of its ring; else wherever is free.
    place.box = placer.Place(
        AroundPoint(place.at, {width(), 18 * s}, 12 * s, 8 * s, Corner::AboveRight, 6 * s));
    place.text = std::move(text);
    return place;
}

void AddStatus(Items& items, const StatusPlace& place, bool consistent, double s) {
    Style style = Style::Of(Role::StatusDisc);
    style.consistent = consistent;
    items.Add(DotItem{place.at, 6 * s, style});
    style.role = Role::StatusRing;
    items.Add(DotItem{place.at, 9 * s, style});
    items.Add(BoxItem{place.box, Style::Of(Role::StatusGround, 220), 3 * s});
    style.role = Role::StatusLabel;
    items.Text(place.text, place.box, kAlignCenter, place.font, style);
}

void AddTitle(Items& items, std::string title, Size size, double s, const TextMeasure& measure) {
    // Over the plot; where it is too long for that, from the picture's
    // edge, and smaller if it must be.
    Font font{Px(13, s), true};
    double left = 58 * s;
    const double edge = 6 * s;
    if (measure.advance(title, font) > size.width - left - edge) left = edge;
    while (font.pixels > 8 && measure.advance(title, font) > size.width - left - edge)
        --font.pixels;
    items.Text(std::move(title), {left, 4 * s, size.width - left - 30 * s, 18 * s},
               kAlignLeft | kAlignTop, font, Style::Of(Role::Title));
}

}  // namespace tolvane::plane
