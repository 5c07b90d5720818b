// SPDX-License-Identifier: GPL-3.0-or-later
// Points, sizes and rectangles of the plane and of its pictures, the one
// mapping between them, and the cuts to a view: plain C++, so that the
// picture can be described where no window toolkit is.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvane::plane {

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double f) const { return {x * f, y * f}; }
    Point operator/(double f) const { return {x / f, y / f}; }
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Size&) const = default;
};

// A rectangle kept as its top-left corner and size, y downward in a
// picture; the edges and tests are those of the toolkit's own rectangle,
// so that a layout lands on the same pixels in either.
struct Rect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Rect&) const = default;

    static Rect Between(Point topLeft, Point bottomRight) {
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    Point Center() const { return {left + width / 2, top + height / 2}; }
    bool Contains(Point p) const;
    bool Contains(const Rect& r) const;
    bool Intersects(const Rect& r) const;
    void MoveLeft(double x) { left = x; }
    void MoveTop(double y) { top = y; }
    void MoveRight(double x) { left = x - width; }
    void MoveBottom(double y) { top = y - height; }
    void MoveCenter(Point p) {
        left = p.x - width / 2;
        top = p.y - height / 2;
    }
    void Translate(double dx, double dy) {
        left += dx;
        top += dy;
    }
    Rect Adjusted(double dl, double dt, double dr, double db) const {
        return {left + dl, top + dt, width + dr - dl, height + db - dt};
    }
};

using Polygon = std::vector<Point>;

// One axis of a view: the values from `low` at the plot's left or bottom
// edge to `high` at its right or top edge.
struct Range {
    double low = 0.0;
    double high = 0.0;
    bool operator==(const Range&) const = default;
    double Span() const { return high - low; }
};

// Plane values to pixels of a plot rectangle and back, for either view: a
// point of the plane is (pCO2, y), y the [HCO3] or the standard base excess.
class PlaneMapping {
public:
    PlaneMapping(Range across, Range up, Rect plot) : across_(across), up_(up), plot_(plot) {}
    Point ToPixel(double pCO2, double y) const;
    Point ToPixel(Point plane) const { return ToPixel(plane.x, plane.y); }
    Point ToPlane(Point pixel) const;
    Range Across() const { return across_; }
    Range Up() const { return up_; }
    Rect Plot() const { return plot_; }

private:
    Range across_;
    Range up_;
    Rect plot_;
};

// The part of a segment inside a rectangle of the plane (Liang and
// Barsky); nothing when it misses it.
struct Segment {
    Point from;
    Point to;
    double Length() const;
};
std::optional<Segment> CutToView(Point a, Point b, Range across, Range up);

// A polygon cut to a rectangle (Sutherland and Hodgman): exact for a
// rectangle, and what a picture format without clip regions can hold.
Polygon CutToRect(const Polygon& polygon, const Rect& rect);
Rect BoundingRect(const Polygon& polygon);

// A tick step of 1, 2, 2.5 or 5 times a power of ten, about ten per span.
double TickStep(double span);

// The values of an axis's ticks: every step from the first at or above
// `low` to `high`; `inner` keeps only those strictly between the ends.
std::vector<double> Ticks(Range range, double step, bool inner);

// An axis value as the program writes numbers.
std::string AxisNumber(double value);

// The smallest step of the ladder 1, 1.5, 2, 3, 5 times a power of ten,
// from `base` up, that holds `value` with the views' margin beyond it.
double LadderFor(double value, double base);

}  // namespace tolvane::plane
