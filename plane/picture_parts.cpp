// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/picture_parts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/formats.h"

namespace tolvane::plane {

namespace {

int Px(double pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

}  // namespace

void AddAxes(Items& items, const PlaneMapping& map, double xStep, double yStep, double s,
             const std::string& upTitle, bool zeroLine) {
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
    for (const double v : Ticks(across, xStep, false)) {
        const double x = map.ToPixel(v, up.low).x;
        items.Text(AxisNumber(v), {x - 30 * s, plot.Bottom() + 3 * s, 60 * s, 14 * s},
                   kAlignHCenter | kAlignTop, tick, Style::Of(Role::Tick));
    }
    for (const double v : Ticks(up, yStep, false)) {
        const double y = map.ToPixel(across.low, v).y;
        // 0, not a sum's leftover of -0.
        items.Text(AxisNumber(std::abs(v) < 1e-9 ? 0.0 : v),
                   {plot.left - 46 * s, y - 7 * s, 40 * s, 14 * s}, kAlignRight | kAlignVCenter,
                   tick, Style::Of(Role::Tick));
    }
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

StatusPlace PlaceStatus(Point pixel, const Rect& plot, std::string text, double s,
                        const TextMeasure& measure) {
    StatusPlace place;
    place.at = {std::clamp(pixel.x, plot.left, plot.Right()),
                std::clamp(pixel.y, plot.top, plot.Bottom())};
    const double width = measure.advance(text, Font{Px(12, s), true}) + 8 * s;
    const Point at = place.at;
    place.box = Rect{at.x + 12 * s, at.y - 26 * s, width, 18 * s};
    if (place.box.Right() > plot.Right()) place.box.MoveRight(at.x - 12 * s);
    if (place.box.top < plot.top) place.box.MoveTop(at.y + 8 * s);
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
    items.Text(place.text, place.box, kAlignCenter, Font{Px(12, s), true}, style);
}

}  // namespace tolvane::plane
