// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/sbe_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/formats.h"
#include "plane/bicarbonate_picture.h"
#include "plane/label_placement.h"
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
          map_(MappingFor(scene, size, measure)),
          view_(ViewOf(scene)),
          plot_(map_.Plot()) {}

    Picture Make();

private:
    Rect NormalBoxRect() const;
    Rect PlaceNormalLabel(LabelPlacer& placer) const;
    void NormalBox(const Rect& label);
    StatusPlace PlaceStatus(Point point, LabelPlacer& placer) const;
    void Rules(const std::vector<SbeRuleLine>& lines, LabelPlacer& placer);

    const SbeScene& scene_;
    Size size_;
    const TextMeasure& measure_;
    double s_;
    PlaneMapping map_;
    SbeView view_;
    Rect plot_;
    Items items_;
};

Rect Layout::NormalBoxRect() const {
    return Rect::Between(map_.ToPixel(kpCO2NormalLow, kSbeNormalLimit),
                         map_.ToPixel(kpCO2NormalHigh, -kSbeNormalLimit));
}

constexpr const char* kNormalWords = "normal 35-45 / -2 to +2";

// Below and right of the box, where no rule's line runs; else at another
// of its corners.
Rect Layout::PlaceNormalLabel(LabelPlacer& placer) const {
    const Rect box = NormalBoxRect();
    const Size size = measure_.box(kNormalWords, Font{Px(10, s_), false});
    std::vector<Rect> candidates;
    const double gap = 4 * s_;
    for (const auto& [corner, from] :
         {std::pair{Corner::BelowRight, Point{box.Right(), box.Bottom()}},
          std::pair{Corner::BelowLeft, Point{box.left, box.Bottom()}},
          std::pair{Corner::AboveRight, Point{box.Right(), box.top}},
          std::pair{Corner::AboveLeft, Point{box.left, box.top}}}) {
        const std::vector<Rect> around = AroundPoint(from, size, gap, gap, corner, 6 * s_, 4);
        candidates.push_back(around.front());
    }
    for (const auto& [corner, from] :
         {std::pair{Corner::BelowRight, Point{box.Right(), box.Bottom()}},
          std::pair{Corner::AboveRight, Point{box.Right(), box.top}}}) {
        const std::vector<Rect> around = AroundPoint(from, size, gap, gap, corner, 6 * s_, 6);
        candidates.insert(candidates.end(), around.begin() + 1, around.end());
    }
    return placer.Place(candidates);
}

void Layout::NormalBox(const Rect& label) {
    items_.Add(BoxItem{NormalBoxRect(), Style::Of(Role::NormalBox, 40)});
    items_.Text(kNormalWords, label, kAlignLeft | kAlignTop, Font{Px(10, s_), false},
                Style::Of(Role::PlainLabel));
}

StatusPlace Layout::PlaceStatus(Point point, LabelPlacer& placer) const {
    const std::string values =
        FormatMapValue(scene_.status->pCO2) + " / SBE " + FormatMapValue(point.y);
    return plane::PlaceStatus(map_.ToPixel(point), plot_,
                              StatusWords(values, scene_.status->pH, scene_.consistent), s_,
                              measure_, placer);
}

void Layout::Rules(const std::vector<SbeRuleLine>& lines, LabelPlacer& placer) {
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
    const Rect plot = plot_.Adjusted(2 * s, 2 * s, -2 * s, -2 * s);
    for (const SbeRuleLine& line : lines) {
        const Point from = map_.ToPixel(line.from);
        const Point to = map_.ToPixel(line.to);
        items_.Add(LineItem{from, to, OfLine(Role::Rule, line.line)});
        // The name stands just beyond the line's outer end (the acidosis
        // line's lower end, every other line's right or upper end), kept
        // inside the plot; where that is taken, beside the line farther
        // back toward the reference point.
        const bool outerIsFrom = line.line == CopenhagenLine::MetabolicAcidosis;
        const Point outer = outerIsFrom ? from : to;
        const Point inner = outerIsFrom ? to : from;
        const Point outward = outer - inner;
        const double length = std::hypot(outward.x, outward.y);
        const Point along = length > 0 ? outward / length : Point{1, 0};
        const Size text = measure_.box(line.name, font);
        Rect box{0, 0, text.width, text.height};
        box.MoveCenter(
            outer + Point{along.x * (text.width / 2 + 4 * s), along.y * (text.height / 2 + 4 * s)});
        // A line that leaves by a side of the plot has its name above it.
        if (std::abs(along.y) < 0.3) box.MoveBottom(outer.y - 3 * s);
        std::vector<Rect> candidates{box};
        // Below the end instead of above.
        box.MoveTop(outer.y + 3 * s);
        candidates.push_back(box);
        const Corner first = along.x >= 0
                                 ? (along.y <= 0 ? Corner::AboveLeft : Corner::BelowLeft)
                                 : (along.y <= 0 ? Corner::AboveRight : Corner::BelowRight);
        const std::vector<Rect> back =
            AlongLine(outer, inner, text, 4 * s, 3 * s, first, text.height);
        candidates.insert(candidates.end(), back.begin(), back.end());
        for (Rect& candidate : candidates) {
            candidate.MoveLeft(
                std::clamp(candidate.left, plot.left, plot.Right() - candidate.width));
            candidate.MoveTop(
                std::clamp(candidate.top, plot.top, plot.Bottom() - candidate.height));
        }
        Style label = OfLine(Role::LineLabel, line.line);
        label.darker = true;
        // Where the plot is too crowded, the name is left to the legend.
        if (const std::optional<Rect> box = placer.PlaceIfFree(candidates))
            items_.Text(line.name, *box, kAlignCenter, font, label);
    }
}

Picture Layout::Make() {
    const double s = s_;
    const std::vector<SbeRuleLine> lines = SbeRuleLines(scene_.coefficients, view_);
    items_.Add(BoxItem{{0, 0, size_.width, size_.height}, Style::Of(Role::Background)});
    AddTitle(items_, scene_.title, size_, s, measure_);
    const std::optional<Point> point = PointOf(scene_);
    std::vector<Rect> statusMark;
    if (point) statusMark.push_back(StatusMark(map_.ToPixel(*point), plot_, s));
    AddAxes(items_, map_, TickStep(view_.pCO2Max), TickStep(2 * view_.sbeLimit), s, "SBE (mmol/L)",
            true, measure_, statusMark);
    // The labels on the plot, the status's words first, then the normal
    // box's, then the rules' names, each clear of those before it.
    LabelPlacer placer(plot_);
    std::optional<StatusPlace> status;
    if (point) {
        placer.Take(statusMark.front());
        status = PlaceStatus(*point, placer);
    }
    // The normal box's words and the rules' names have no ground: clear of
    // the rules' lines where they can be.
    for (const SbeRuleLine& line : lines)
        placer.Avoid(map_.ToPixel(line.from), map_.ToPixel(line.to));
    NormalBox(PlaceNormalLabel(placer));
    Rules(lines, placer);
    items_.Add(BoxItem{plot_, Style::Of(Role::Frame)});
    if (status) AddStatus(items_, *status, scene_.consistent, s);
    AddSbeLegend(items_, size_, plot_.Bottom() + kAxisBelow * s, s, lines, measure_);
    return {size_, s, map_, scene_.title, std::move(items_.list)};
}

}  // namespace

Rect SbePlotRect(const SbeScene& scene, Size size, const TextMeasure& measure) {
    const double s = TextScale(size);
    const double legend = SbeLegendHeight(size, s, SbeRuleLines(scene.coefficients, {}), measure);
    const double width = std::max(40.0, size.width - (kLeft + kRight) * s);
    const double height = std::max(40.0, size.height - (kTop + kAxisBelow) * s - legend);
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

PlaneMapping MappingFor(const SbeScene& scene, Size size, const TextMeasure& measure) {
    const SbeView view = ViewOf(scene);
    return {view.Across(), view.Up(), SbePlotRect(scene, size, measure)};
}

Picture DescribeSbePlane(const SbeScene& scene, Size size, const TextMeasure& measure) {
    return Layout(scene, size, measure).Make();
}

}  // namespace tolvane::plane
