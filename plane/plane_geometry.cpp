// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/plane_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/formats.h"

namespace tolvane::plane {

namespace {

// A value keeps this share of the view free beyond it.
constexpr double kMargin = 0.08;

// The next step of the ladder after `value`: 1, 1.5, 2, 3, 5 times a power of ten.
double NextStep(double value) {
    const double decade = std::pow(10.0, std::floor(std::log10(value) + 1e-9));
    for (const double m : {1.0, 1.5, 2.0, 3.0, 5.0, 10.0}) {
        if (decade * m > value * (1.0 + 1e-9)) return decade * m;
    }
    return decade * 10.0;
}

}  // namespace

bool Rect::Contains(Point p) const {
    return p.x >= left && p.x <= Right() && p.y >= top && p.y <= Bottom();
}

bool Rect::Contains(const Rect& r) const {
    return r.left >= left && r.Right() <= Right() && r.top >= top && r.Bottom() <= Bottom();
}

bool Rect::Intersects(const Rect& r) const {
    if (width <= 0 || height <= 0 || r.width <= 0 || r.height <= 0) return false;
    return left < r.Right() && r.left < Right() && top < r.Bottom() && r.top < Bottom();
}

Point PlaneMapping::ToPixel(double pCO2, double y) const {
    return {plot_.left + (pCO2 - across_.low) / across_.Span() * plot_.width,
            plot_.Bottom() - (y - up_.low) / up_.Span() * plot_.height};
}

Point PlaneMapping::ToPlane(Point pixel) const {
    return {across_.low + (pixel.x - plot_.left) / plot_.width * across_.Span(),
            up_.low + (plot_.Bottom() - pixel.y) / plot_.height * up_.Span()};
}

double Segment::Length() const { return std::hypot(to.x - from.x, to.y - from.y); }

std::optional<Segment> CutToView(Point a, Point b, Range across, Range up) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const auto cut = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!cut(-dx, a.x - across.low) || !cut(dx, across.high - a.x) || !cut(-dy, a.y - up.low) ||
        !cut(dy, up.high - a.y))
        return std::nullopt;
    return Segment{{a.x + t0 * dx, a.y + t0 * dy}, {a.x + t1 * dx, a.y + t1 * dy}};
}

Rect BoundingRect(const Polygon& polygon) {
    if (polygon.empty()) return {};
    double minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (const Point& p : polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Polygon CutToRect(const Polygon& polygon, const Rect& rect) {
    if (rect.Contains(BoundingRect(polygon))) return polygon;
    Polygon out = polygon;
    const auto cutBy = [&](auto inside, auto cross) {
        const Polygon in = out;
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Point a = in[i];
            const Point b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out.push_back(a);
                if (!inside(b)) out.push_back(cross(a, b));
            } else if (inside(b)) {
                out.push_back(cross(a, b));
            }
        }
    };
    const auto atX = [](double x) {
        return [x](Point a, Point b) {
            return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atY = [](double y) {
        return [y](Point a, Point b) {
            return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    cutBy([&](Point q) { return q.x >= rect.left; }, atX(rect.left));
    cutBy([&](Point q) { return q.x <= rect.Right(); }, atX(rect.Right()));
    cutBy([&](Point q) { return q.y >= rect.top; }, atY(rect.top));
    cutBy([&](Point q) { return q.y <= rect.Bottom(); }, atY(rect.Bottom()));
    return out;
}

double TickStep(double span) {
    const double rough = span / 10.0;
    const double decade = std::pow(10.0, std::floor(std::log10(rough) + 1e-9));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (decade * m >= rough * (1.0 - 1e-9)) return decade * m;
    }
    return decade * 10.0;
}

std::vector<double> Ticks(Range range, double step, bool inner) {
    std::vector<double> ticks;
    const double first = std::ceil(range.low / step - 1e-9) * step;
    for (double v = first; inner ? v < range.high - 1e-9 : v <= range.high + 1e-9; v += step) {
        if (inner && v <= range.low + 1e-9) continue;
        ticks.push_back(v);
    }
    return ticks;
}

std::string AxisNumber(double value) { return FormatGeneral(static_cast<float>(value)); }

double LadderFor(double value, double base) {
    double max = base;
    // A status far beyond anything the program draws still gets a view; the
    // cap keeps a value that is not finite from looping.
    if (!std::isfinite(value) || value < 0.0) return max;
    value = std::min(value, 1e9);
    while (value > max * (1.0 - kMargin)) max = NextStep(max);
    return max;
}

}  // namespace tolvane::plane
