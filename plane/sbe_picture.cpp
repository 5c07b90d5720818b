// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/sbe_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/formats.h"
#include "plane/bicarbonate_picture.h"
#include "plane/picture_parts.h"
#include "plane/plane_legends.h"

namespace tolvane::plane {

namespace {

// The picture's layout at its smallest; larger pictures scale it, text and
// all, so that a maximised map reads from the back of a room.
constexpr double kLeft = 58;
constexpr double kRight = 30;
constexpr double kTop = 44;
constexpr double kAxisBelow = 44;
constexpr double kLegendRow = 18;
constexpr double kLegendHeight = 26 + 5 * kLegendRow;

int Px(double pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

// A Copenhagen line's look: its disorder's in the [HCO3] view.
Style OfLine(Role role, CopenhagenLine line, int alpha = 255) {
    return Style::OfRule(role, BicarbonateRuleOf(line), alpha);
}

class Layout {
public:
    Layout(const SbeScene& scene, Size size, const TextMeasure& measure)
        : scene_(scene),
          size_(size),
          measure_(measure),
          s_(TextScale(size)),
          map_(MappingFor(scene, size)),
          view_(ViewOf(scene)),
          plot_(map_.Plot()) {}

    Picture Make();

private:
    void NormalBox();
    StatusPlace PlaceStatus(Point point) const;
    void Rules(const std::vector<SbeRuleLine>& lines, const std::optional<StatusPlace>& status);

    const SbeScene& scene_;
    Size size_;
    const TextMeasure& measure_;
    double s_;
    PlaneMapping map_;
    SbeView view_;
    Rect plot_;
    Items items_;
};

void Layout::NormalBox() {
    const double s = s_;
    const Rect box = Rect::Between(map_.ToPixel(kpCO2NormalLow, kSbeNormalLimit),
                                   map_.ToPixel(kpCO2NormalHigh, -kSbeNormalLimit));
    items_.Add(BoxItem{box, Style::Of(Role::NormalBox, 40)});
    // Below and right of the box, where no rule's line runs.
    items_.Text("normal 35-45 / -2 to +2",
                {box.Right() + 4 * s, box.Bottom() + 4 * s, 160 * s, 14 * s},
                kAlignLeft | kAlignTop, Font{Px(10, s), false}, Style::Of(Role::PlainLabel));
}

StatusPlace Layout::PlaceStatus(Point point) const {
    const std::string values =
        FormatMapValue(scene_.status->pCO2) + " / SBE " + FormatMapValue(point.y);
    return plane::PlaceStatus(map_.ToPixel(point), plot_,
                              StatusWords(values, scene_.status->pH, scene_.consistent), s_,
                              measure_);
}

void Layout::Rules(const std::vector<SbeRuleLine>& lines,
                   const std::optional<StatusPlace>& status) {
    const double s = s_;
    // Each band is cut to the plot itself rather than by a clip region,
    // which an SVG picture would not keep.
    for (const SbeRuleLine& line : lines) {
        Polygon band;
        for (const Point& corner : line.band) band.push_back(map_.ToPixel(corner));
        items_.Add(AreaItem{CutToRect(band, plot_), OfLine(Role::Band, line.line, 38)});
    }
    // Each line named where it ends, so that no one needs its colour.
    const Font font{Px(10, s), true};
    for (const SbeRuleLine& line : lines) {
        const Point from = map_.ToPixel(line.from);
        const Point to = map_.ToPixel(line.to);
        items_.Add(LineItem{from, to, OfLine(Role::Rule, line.line)});
        // The name stands just beyond the line's outer end (the acidosis
        // line's lower end, every other line's right or upper end), kept
        // inside the plot, clear of the crowd at the reference point.
        const bool outerIsFrom = line.line == CopenhagenLine::MetabolicAcidosis;
        const Point outer = outerIsFrom ? from : to;
        const Point outward = outer - (outerIsFrom ? to : from);
        const double length = std::hypot(outward.x, outward.y);
        const Point along = length > 0 ? outward / length : Point{1, 0};
        const Rect plot = plot_.Adjusted(2 * s, 2 * s, -2 * s, -2 * s);
        const Size text = measure_.box(line.name, font);
        Rect box{0, 0, text.width, text.height};
        box.MoveCenter(
            outer + Point{along.x * (text.width / 2 + 4 * s), along.y * (text.height / 2 + 4 * s)});
        // A line that leaves by a side of the plot has its name above it.
        if (std::abs(along.y) < 0.3) box.MoveBottom(outer.y - 3 * s);
        const auto keepInside = [&] {
            box.MoveLeft(std::clamp(box.left, plot.left, plot.Right() - box.width));
            box.MoveTop(std::clamp(box.top, plot.top, plot.Bottom() - box.height));
        };
        keepInside();
        // Clear of the point and its words: below the end instead of above.
        if (status && (box.Intersects(status->box) || box.Contains(status->at) ||
                       box.Adjusted(-9 * s, -9 * s, 9 * s, 9 * s).Contains(status->at))) {
            box.MoveTop(outer.y + 3 * s);
            keepInside();
        }
        Style label = OfLine(Role::LineLabel, line.line);
        label.darker = true;
        items_.Text(line.name, box, kAlignCenter, font, label);
    }
}

Picture Layout::Make() {
    const double s = s_;
    const std::vector<SbeRuleLine> lines = SbeRuleLines(scene_.coefficients, view_);
    items_.Add(BoxItem{{0, 0, size_.width, size_.height}, Style::Of(Role::Background)});
    items_.Text(scene_.title, {kLeft * s, 4 * s, size_.width - (kLeft + kRight) * s, 18 * s},
                kAlignLeft | kAlignTop, Font{Px(13, s), true}, Style::Of(Role::Title));
    AddAxes(items_, map_, TickStep(view_.pCO2Max), TickStep(2 * view_.sbeLimit), s, "SBE (mmol/L)",
            true);
    NormalBox();
    const std::optional<Point> point = PointOf(scene_);
    std::optional<StatusPlace> status;
    if (point) status = PlaceStatus(*point);
    Rules(lines, status);
    items_.Add(BoxItem{plot_, Style::Of(Role::Frame)});
    if (status) AddStatus(items_, *status, scene_.consistent, s);
    AddSbeLegend(items_, size_, plot_, s, lines);
    return {size_, s, map_, scene_.title, std::move(items_.list)};
}

}  // namespace

Rect SbePlotRect(Size size) {
    const double s = TextScale(size);
    const double width = std::max(40.0, size.width - (kLeft + kRight) * s);
    const double height = std::max(40.0, size.height - (kTop + kAxisBelow + kLegendHeight) * s);
    return {kLeft * s, kTop * s, width, height};
}

std::optional<Point> PointOf(const SbeScene& scene) {
    if (!scene.status) return std::nullopt;
    return Point{scene.status->pCO2, StandardBaseExcess(scene.status->pH, scene.status->HCO3)};
}

SbeView ViewOf(const SbeScene& scene) {
    const std::optional<Point> point = PointOf(scene);
    return point ? SbeViewFor(scene.status->pCO2, point->y) : SbeView{};
}

PlaneMapping MappingFor(const SbeScene& scene, Size size) {
    const SbeView view = ViewOf(scene);
    return {view.Across(), view.Up(), SbePlotRect(size)};
}

Picture DescribeSbePlane(const SbeScene& scene, Size size, const TextMeasure& measure) {
    return Layout(scene, size, measure).Make();
}

}  // namespace tolvane::plane
