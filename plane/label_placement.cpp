// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/formats.h"

namespace tolvane::plane {

namespace {

Rect Grown(const Rect& rect, double by) { return rect.Adjusted(-by, -by, by, by); }

Rect Union(const Rect& a, const Rect& b) {
    const double left = std::min(a.left, b.left);
    const double top = std::min(a.top, b.top);
    return {left, top, std::max(a.Right(), b.Right()) - left,
            std::max(a.Bottom(), b.Bottom()) - top};
}

double Shared(const Rect& a, const Rect& b) {
    const double w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
    const double h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0.0;
}

bool IsGround(Role role) { return role == Role::LabelGround || role == Role::StatusGround; }

std::string Describe(const Rect& r) {
    return " [" + FormatDecimals(r.left, 1) + ", " + FormatDecimals(r.top, 1) + ", " +
           FormatDecimals(r.width, 1) + " x " + FormatDecimals(r.height, 1) + "]";
}

}  // namespace

Rect DrawnRect(const TextItem& text, const TextMeasure& measure) {
    const Size size = measure.box(text.text, text.font);
    const Rect& box = text.box;
    double x = box.left;
    if (text.align & kAlignRight) x = box.Right() - size.width;
    if (text.align & kAlignHCenter) x = box.Center().x - size.width / 2;
    double y = box.top;
    if (text.align & kAlignBottom) y = box.Bottom() - size.height;
    if (text.align & kAlignVCenter) y = box.Center().y - size.height / 2;
    if (text.style.role != Role::AxisTitleUp) return {x, y, size.width, size.height};
    // Turned a quarter left about the pivot: (x, y) goes to pivot + (y, -x).
    return {text.pivot.x + y, text.pivot.y - (x + size.width), size.height, size.width};
}

std::vector<Extent> TextExtents(const Picture& picture, const TextMeasure& measure) {
    std::vector<Extent> extents;
    const BoxItem* ground = nullptr;
    for (const Item& item : picture.items) {
        if (const auto* box = std::get_if<BoxItem>(&item); box && IsGround(box->style.role)) {
            ground = box;
            continue;
        }
        const auto* text = std::get_if<TextItem>(&item);
        if (text == nullptr) {
            ground = nullptr;
            continue;
        }
        // A text's own ground is laid just before it and covers as it does.
        Rect rect = DrawnRect(*text, measure);
        if (ground != nullptr) rect = Union(rect, ground->rect);
        ground = nullptr;
        extents.push_back({rect, '"' + text->text + '"'});
    }
    return extents;
}

std::vector<Extent> MarkExtents(const Picture& picture) {
    std::vector<Extent> marks;
    for (const Item& item : picture.items) {
        if (const auto* dot = std::get_if<DotItem>(&item)) {
            if (dot->style.role == Role::StatusRing || dot->style.role == Role::NormalPoint) {
                const double r = dot->radius;
                marks.push_back({{dot->centre.x - r, dot->centre.y - r, 2 * r, 2 * r},
                                 dot->style.role == Role::StatusRing ? "the status's point"
                                                                     : "the normal point"});
            }
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            if (box->style.role == Role::ExpectedMark) marks.push_back({box->rect, "a marker"});
        }
    }
    return marks;
}

std::vector<std::string> CrowdingOf(const Picture& picture, const TextMeasure& measure) {
    std::vector<std::string> faults;
    const std::vector<Extent> texts = TextExtents(picture, measure);
    const std::vector<Extent> marks = MarkExtents(picture);
    const Rect whole{0, 0, picture.size.width, picture.size.height};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Extent& a = texts[i];
        if (!whole.Contains(a.rect)) faults.push_back(a.what + " runs off" + Describe(a.rect));
        // Half a pixel each side: texts that touch read as one.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Extent& b = texts[j];
            if (Grown(a.rect, 0.5).Intersects(Grown(b.rect, 0.5)))
                faults.push_back(a.what + Describe(a.rect) + " meets " + b.what + Describe(b.rect));
        }
        for (const Extent& mark : marks)
            if (a.rect.Intersects(mark.rect))
                faults.push_back(a.what + Describe(a.rect) + " covers " + mark.what +
                                 Describe(mark.rect));
    }
    return faults;
}

void LabelPlacer::Take(const std::vector<Extent>& extents) {
    for (const Extent& extent : extents) Take(extent.rect);
}

bool LabelPlacer::Free(const Rect& rect) const {
    if (!bounds_.Contains(rect)) return false;
    const Rect grown = Grown(rect, gap_);
    return std::none_of(taken_.begin(), taken_.end(),
                        [&](const Rect& taken) { return taken.Intersects(grown); });
}

double LabelPlacer::Covered(const Rect& rect) const {
    double covered = 0.0;
    for (const Rect& taken : taken_) covered += Shared(Grown(rect, gap_), taken);
    return covered;
}

Rect LabelPlacer::Inside(Rect rect) const {
    rect.MoveLeft(std::clamp(rect.left, bounds_.left, bounds_.Right() - rect.width));
    rect.MoveTop(std::clamp(rect.top, bounds_.top, bounds_.Bottom() - rect.height));
    return rect;
}

bool LabelPlacer::Crossed(const Rect& rect) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::pair<Point, Point>& line) {
        const auto cut = CutToView(line.first, line.second, {rect.left, rect.Right()},
                                   {rect.top, rect.Bottom()});
        return cut && cut->Length() > 0;
    });
}

std::optional<Rect> LabelPlacer::PlaceIfFree(const std::vector<Rect>& candidates) {
    // Clear of the lines to avoid first; each time as given, then pushed
    // inside the bounds where they stand across an edge.
    for (const bool crossing : {false, true}) {
        if (crossing && lines_.empty()) break;
        for (const bool pushed : {false, true}) {
            for (const Rect& given : candidates) {
                const Rect candidate = pushed ? Inside(given) : given;
                if (!Free(candidate) || (!crossing && Crossed(candidate))) continue;
                Take(candidate);
                return candidate;
            }
        }
    }
    return std::nullopt;
}

Rect LabelPlacer::Place(const std::vector<Rect>& candidates) {
    if (const std::optional<Rect> free = PlaceIfFree(candidates)) return *free;
    Rect best = Inside(candidates.front());
    double least = std::numeric_limits<double>::infinity();
    for (const Rect& candidate : candidates) {
        const Rect inside = Inside(candidate);
        const double covered = Covered(inside);
        if (covered < least) {
            least = covered;
            best = inside;
        }
    }
    Take(best);
    return best;
}

namespace {

// The box of `size` with its near corner `dx` and `dy` from `at`.
Rect AtCorner(Point at, Size size, double dx, double dy, Corner corner) {
    Rect box{0, 0, size.width, size.height};
    const bool right = corner == Corner::AboveRight || corner == Corner::BelowRight;
    const bool above = corner == Corner::AboveRight || corner == Corner::AboveLeft;
    if (right)
        box.MoveLeft(at.x + dx);
    else
        box.MoveRight(at.x - dx);
    if (above)
        box.MoveBottom(at.y - dy);
    else
        box.MoveTop(at.y + dy);
    return box;
}

// The corners from `first`: its neighbour across, the one below or above,
// then the opposite.
std::array<Corner, 4> CornersFrom(Corner first) {
    const int f = static_cast<int>(first);
    return {first, static_cast<Corner>(f ^ 1), static_cast<Corner>(f ^ 2),
            static_cast<Corner>(f ^ 3)};
}

}  // namespace

std::vector<Rect> AroundPoint(Point at, Size size, double dx, double dy, Corner first, double step,
                              int rings) {
    std::vector<Rect> candidates;
    for (int ring = 0; ring < rings; ++ring) {
        const double ex = dx + ring * step;
        const double ey = dy + ring * step;
        for (const Corner corner : CornersFrom(first))
            candidates.push_back(AtCorner(at, size, ex, ey, corner));
        // Beside and over and under the point, centred.
        const bool rightFirst = first == Corner::AboveRight || first == Corner::BelowRight;
        for (const bool right : {rightFirst, !rightFirst}) {
            Rect box{0, 0, size.width, size.height};
            box.MoveCenter(at);
            if (right)
                box.MoveLeft(at.x + ex);
            else
                box.MoveRight(at.x - ex);
            candidates.push_back(box);
        }
        for (const bool above : {true, false}) {
            Rect box{0, 0, size.width, size.height};
            box.MoveCenter(at);
            if (above)
                box.MoveBottom(at.y - std::max(ex, ey));
            else
                box.MoveTop(at.y + std::max(ex, ey));
            candidates.push_back(box);
        }
    }
    return candidates;
}

std::vector<Rect> AlongLine(Point end, Point start, Size size, double dx, double dy, Corner first,
                            double step) {
    std::vector<Rect> candidates;
    const Point back = start - end;
    const double length = std::hypot(back.x, back.y);
    const int steps = step > 0 ? static_cast<int>(length / step) : 0;
    for (int i = 0; i <= steps; ++i) {
        const Point at = length > 0 ? end + back * (i * step / length) : end;
        for (const Corner corner : CornersFrom(first))
            candidates.push_back(AtCorner(at, size, dx, dy, corner));
    }
    return candidates;
}

}  // namespace tolvane::plane
