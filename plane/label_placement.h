// SPDX-License-Identifier: GPL-3.0-or-later
// Where the plane's texts go so that none covers another, the point or a
// marker, and each stays inside the picture: a text's drawn rectangle, a
// placer that takes the first free place among a label's candidates, and
// the check of a whole picture that the tests hold every layout to.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plane/plane_geometry.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// The rectangle a text's ink takes: its laid-out size aligned in its box
// as the painters align it; an upright text's in the picture's frame.
Rect DrawnRect(const TextItem& text, const TextMeasure& measure);

// A text's or a mark's rectangle with what it is, for the messages.
struct Extent {
    Rect rect;
    std::string what;
};

// What a picture's texts take (each with the ground under it) and what its
// marks take: the status's ring, the normal point, the expected points.
std::vector<Extent> TextExtents(const Picture& picture, const TextMeasure& measure);
std::vector<Extent> MarkExtents(const Picture& picture);

// Each fault of a picture's texts, in words: two texts that overlap or
// touch, a text on a mark, a text not wholly inside the picture.
std::vector<std::string> CrowdingOf(const Picture& picture, const TextMeasure& measure);

// The places taken so far in a picture, and the first free one of a
// label's candidates.
class LabelPlacer {
public:
    // Labels stay within `bounds` (the plot for the labels on it).
    explicit LabelPlacer(Rect bounds, double gap = 1.0) : bounds_(bounds), gap_(gap) {}
    void Take(const Rect& rect) { taken_.push_back(rect); }
    void Take(const std::vector<Extent>& extents);
    // A line that a label without a ground of its own had better not
    // cross: a label goes across one only where no place clear of all is.
    void Avoid(Point from, Point to) { lines_.push_back({from, to}); }
    // Inside the bounds and clear of every place taken, by the gap.
    bool Free(const Rect& rect) const;
    // The first free candidate, taken (as given, else pushed inside the
    // bounds); else the one that covers least of what is taken, so that a
    // crowd still reads best.
    Rect Place(const std::vector<Rect>& candidates);
    // The first free candidate, taken; nothing where none is free, for a
    // label the picture can do without.
    std::optional<Rect> PlaceIfFree(const std::vector<Rect>& candidates);

private:
    double Covered(const Rect& rect) const;
    bool Crossed(const Rect& rect) const;
    Rect Inside(Rect rect) const;
    Rect bounds_;
    double gap_;
    std::vector<Rect> taken_;
    std::vector<std::pair<Point, Point>> lines_;
};

// Which corner of a point a label takes first.
enum class Corner : int { AboveRight, AboveLeft, BelowRight, BelowLeft };

// Candidates for a label of `size` beside a point at `at`: its near edge
// `dx` to the side and `dy` above or below it, the `first` corner first,
// then the other corners and the sides; then the same `step` farther out,
// ring by ring.
std::vector<Rect> AroundPoint(Point at, Size size, double dx, double dy, Corner first, double step,
                              int rings = 8);

// Candidates for a line's name: beside the points of the line from `end`
// back toward `start`, `step` pixels apart, as AroundPoint's first ring.
std::vector<Rect> AlongLine(Point end, Point start, Size size, double dx, double dy, Corner first,
                            double step);

}  // namespace tolvane::plane
