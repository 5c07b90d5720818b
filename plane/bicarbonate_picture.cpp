// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/bicarbonate_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/formats.h"
#include "engine/normal_point.h"
#include "plane/picture_parts.h"
#include "plane/plane_legends.h"

namespace tolvane::plane {

namespace {

// Each line's name at its end.
constexpr std::array<std::pair<CompensationRule, const char*>, 6> kLineLabels = {{
    {CompensationRule::MetabolicAcidosis, "metabolic acidosis"},
    {CompensationRule::MetabolicAlkalosis, "metabolic alkalosis"},
    {CompensationRule::AcuteRespiratoryAcidosis, "acute resp. acidosis"},
    {CompensationRule::ChronicRespiratoryAcidosis, "chronic resp. acidosis"},
    {CompensationRule::AcuteRespiratoryAlkalosis, "acute resp. alkalosis"},
    {CompensationRule::ChronicRespiratoryAlkalosis, "chronic resp. alkalosis"},
}};

std::string LineLabel(CompensationRule rule) {
    for (const auto& [r, label] : kLineLabels)
        if (r == rule) return label;
    return {};
}

// Sizes of a picture, in pixels, at its text scale.
struct Metrics {
    double scale;
    double left, right, top, axisBelow, legendRow, legendHeight;
    int Px(double pixels) const { return static_cast<int>(std::lround(pixels * scale)); }
    double D(double pixels) const { return pixels * scale; }
};

Metrics MetricsFor(Size size) {
    const double s = TextScale(size);
    Metrics m{s, 58 * s, 30 * s, 44 * s, 44 * s, 18 * s, 0};
    m.legendHeight = 26 * s + 6 * m.legendRow;
    return m;
}

// Lays out one picture, item by item, in drawing order.
class Layout {
public:
    Layout(const BicarbonateScene& scene, Size size, const TextMeasure& measure)
        : scene_(scene),
          size_(size),
          measure_(measure),
          m_(MetricsFor(size)),
          map_(MappingFor(scene, size)),
          view_(ViewOf(scene)),
          plot_(map_.Plot()),
          lines_(CompensationLines(scene.factors, view_)) {}

    Picture Make();

private:
    void IsoplethLines();
    void Compensation();
    void LineLabels(std::vector<Rect> placed);
    void NormalPoint();
    void Trail();
    void Expected(const ExpectedPoints& expected);
    StatusPlace PlaceStatus() const;

    const BicarbonateScene& scene_;
    Size size_;
    const TextMeasure& measure_;
    Metrics m_;
    PlaneMapping map_;
    PlaneView view_;
    Rect plot_;
    std::vector<CompensationLine> lines_;
    Items items_;
};

void Layout::IsoplethLines() {
    std::vector<std::pair<int, Segment>> shown;
    for (const Isopleth& line : Isopleths(view_)) {
        const auto visible = CutToView({0, 0}, line.end, view_.Across(), view_.Up());
        if (!visible) continue;
        shown.emplace_back(line.pHHundredths, *visible);
        const bool normal = line.pHHundredths == 740;
        items_.Add(LineItem{map_.ToPixel(visible->from), map_.ToPixel(visible->to),
                            Style::Of(normal ? Role::NormalIsopleth : Role::Isopleth)});
    }
    // The labels stand just outside the frame where each line leaves it;
    // one that would touch the previous label on its edge is left out.
    double lastTop = -1e9;
    double lastRight = -1e9;
    for (const auto& [hundredths, visible] : shown) {
        const bool normal = hundredths == 740;
        const Font font{m_.Px(10), normal};
        char text[16];
        std::snprintf(text, sizeof text, "%.*f", normal ? 2 : 1, hundredths / 100.0);
        const Point end = map_.ToPixel(visible.to);
        if (visible.to.y >= view_.HCO3Max - 1e-9) {
            if (std::abs(end.x - lastTop) < m_.D(22)) continue;
            lastTop = end.x;
            items_.Text(text, {end.x - m_.D(20), plot_.top - m_.D(15), m_.D(40), m_.D(13)},
                        kAlignHCenter | kAlignBottom, font, Style::Of(Role::IsoplethLabel));
        } else {
            if (std::abs(end.y - lastRight) < m_.D(12)) continue;
            lastRight = end.y;
            items_.Text(text, {plot_.Right() + m_.D(2), end.y - m_.D(6), m_.right, m_.D(12)},
                        kAlignLeft | kAlignVCenter, font, Style::Of(Role::IsoplethLabel));
        }
    }
}

void Layout::Compensation() {
    // Each band is cut to the plot itself rather than by a clip region,
    // which an SVG picture would not keep.
    for (const CompensationLine& line : lines_) {
        Polygon band;
        for (const Point& corner : line.band) band.push_back(map_.ToPixel(corner));
        items_.Add(AreaItem{CutToRect(band, plot_), Style::OfRule(Role::Band, line.rule, 38)});
    }
    const auto draw = [&](Point from, Point to, Style style) {
        if (const auto visible = CutToView(from, to, view_.Across(), view_.Up()))
            items_.Add(LineItem{map_.ToPixel(visible->from), map_.ToPixel(visible->to), style});
    };
    // Beyond the normal point lighter and thinner, so that the side a line
    // belongs to stays plain.
    for (const CompensationLine& line : lines_) {
        if (line.farEnd == line.start) continue;
        draw(line.start, line.farEnd, Style::OfRule(Role::RuleBeyond, line.rule));
    }
    // Solid lines first, so that a dashed acute line on a chronic one shows
    // both colours in turn.
    for (const bool dashed : {false, true}) {
        for (const CompensationLine& line : lines_) {
            if (IsDashed(line.rule) != dashed) continue;
            draw(line.start, line.end, Style::OfRule(Role::Rule, line.rule));
        }
    }
}

// Each line's name where it leaves the view, clear of the boxes in
// `placed` (the status's label); lines that lie on one another share one
// label that says so.
void Layout::LineLabels(std::vector<Rect> placed) {
    const Font font{m_.Px(10), true};
    std::vector<bool> done(lines_.size(), false);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (done[i]) continue;
        const CompensationLine& line = lines_[i];
        const auto visible = CutToView(line.start, line.end, view_.Across(), view_.Up());
        if (!visible || visible->Length() == 0.0) continue;
        std::string text = LineLabel(line.rule);
        for (std::size_t j = i + 1; j < lines_.size(); ++j) {
            if (!done[j] && Coincide(line, lines_[j])) {
                done[j] = true;
                text += " = " + LineLabel(lines_[j].rule);
            }
        }
        const Point end = map_.ToPixel(visible->to);
        const Size laidOut = measure_.box(text, font);
        Rect box{0, 0, laidOut.width + m_.D(6), laidOut.height + m_.D(2)};
        if (end.x > plot_.Center().x)
            box.MoveRight(end.x - m_.D(4));
        else
            box.MoveLeft(end.x + m_.D(4));
        if (end.y < plot_.Center().y)
            box.MoveTop(end.y + m_.D(2));
        else
            box.MoveBottom(end.y - m_.D(2));
        box.MoveLeft(std::clamp(box.left, plot_.left + 1, plot_.Right() - box.width - 1));
        box.MoveTop(std::clamp(box.top, plot_.top + 1, plot_.Bottom() - box.height - 1));
        // Clear of the labels already placed, toward the plot's middle.
        const double step = box.top < plot_.Center().y ? box.height : -box.height;
        for (int tries = 0; tries < 6; ++tries) {
            const bool overlaps = std::any_of(placed.begin(), placed.end(),
                                              [&](const Rect& r) { return r.Intersects(box); });
            if (!overlaps) break;
            box.Translate(0, step);
        }
        placed.push_back(box);
        items_.Add(BoxItem{box, Style::Of(Role::LabelGround, 210)});
        items_.Text(text, box, kAlignCenter, font, Style::OfRule(Role::LineLabel, line.rule));
    }
}

void Layout::NormalPoint() {
    const Point normal = map_.ToPixel(kNormalpCO2, kNormalHCO3);
    items_.Add(DotItem{normal, m_.D(3.5), Style::Of(Role::NormalPoint)});
    const Font font{m_.Px(10), false};
    const std::string text = "normal 40 / 24";
    const Size laidOut = measure_.box(text, font);
    const Size size{laidOut.width + m_.D(4), laidOut.height + m_.D(2)};
    const Rect box{normal.x - m_.D(6) - size.width, normal.y - m_.D(6) - size.height, size.width,
                   size.height};
    // On a white ground: the bands meet here.
    items_.Add(BoxItem{box, Style::Of(Role::LabelGround, 200)});
    items_.Text(text, box, kAlignCenter, font, Style::Of(Role::PlainLabel));
}

// The cases shown before, oldest faintest, joined in their order.
void Layout::Trail() {
    const std::vector<Point>& trail = scene_.trail;
    if (trail.empty()) return;
    std::vector<Point> points = trail;
    points.push_back({scene_.status->pCO2, scene_.status->HCO3});
    // Each step cut to the view, as the lines are.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (const auto visible = CutToView(points[i], points[i + 1], view_.Across(), view_.Up()))
            items_.Add(LineItem{map_.ToPixel(visible->from), map_.ToPixel(visible->to),
                                Style::Of(Role::TrailStep)});
    }
    for (std::size_t i = 0; i < trail.size(); ++i) {
        const Point at = map_.ToPixel(trail[i]);
        if (!plot_.Contains(at)) continue;
        const int alpha = static_cast<int>(70 + 150 * (i + 1) / trail.size());
        items_.Add(DotItem{at, m_.D(3.5), Style::Of(Role::TrailDot, alpha)});
    }
}

// The two hypotheses' expected points: hollow squares marked M and R,
// joined to the status by thin lines, so that the comparison the engine
// made can be seen.
void Layout::Expected(const ExpectedPoints& expected) {
    const Point at = map_.ToPixel(scene_.status->pCO2, scene_.status->HCO3);
    const Font font{m_.Px(11), true};
    for (const auto& [plane, letter] :
         {std::pair{expected.metabolic, "M"}, std::pair{expected.respiratory, "R"}}) {
        const Point pixel = map_.ToPixel(plane);
        if (!plot_.Contains(pixel)) continue;
        items_.Add(LineItem{at, pixel, Style::Of(Role::ExpectedLink)});
        items_.Add(BoxItem{{pixel.x - m_.D(4), pixel.y - m_.D(4), m_.D(8), m_.D(8)},
                           Style::Of(Role::ExpectedMark)});
        items_.Text(letter, {pixel.x + m_.D(6), pixel.y - m_.D(16), m_.D(14), m_.D(14)},
                    kAlignLeft | kAlignBottom, font, Style::Of(Role::PlainLabel));
    }
}

// The status's place in the plot, kept in sight; a status outside the view
// cannot happen with ViewFor or the zoom.
StatusPlace Layout::PlaceStatus() const {
    const BloodGasStatus& status = *scene_.status;
    const std::string values = FormatMapValue(status.pCO2) + " / " + FormatMapValue(status.HCO3);
    return plane::PlaceStatus(map_.ToPixel(status.pCO2, status.HCO3), plot_,
                              StatusWords(values, status.pH, scene_.consistent), m_.scale,
                              measure_);
}

Picture Layout::Make() {
    items_.Add(BoxItem{{0, 0, size_.width, size_.height}, Style::Of(Role::Background)});
    const bool zoomed = view_ == ZoomView();
    items_.Text(zoomed ? scene_.title + ", near the normal point" : scene_.title,
                {m_.left, m_.D(4), size_.width - m_.left - m_.right, m_.D(18)},
                kAlignLeft | kAlignTop, Font{m_.Px(13), true}, Style::Of(Role::Title));
    AddAxes(items_, map_, TickStep(view_.pCO2Max - view_.pCO2Min),
            TickStep(view_.HCO3Max - view_.HCO3Min), m_.scale, "[HCO3] (mmol/L)", false);
    IsoplethLines();
    Compensation();
    items_.Add(BoxItem{plot_, Style::Of(Role::Frame)});
    std::vector<Rect> taken;
    std::optional<StatusPlace> status;
    if (scene_.status) {
        status = PlaceStatus();
        taken.push_back(status->box);
        const Point at = status->at;
        taken.push_back({at.x - m_.D(10), at.y - m_.D(10), m_.D(20), m_.D(20)});
    }
    LineLabels(std::move(taken));
    NormalPoint();
    if (scene_.status) Trail();
    if (scene_.status && scene_.consistent) {
        if (const auto expected = ExpectedPointsOf(*scene_.status, scene_.factors))
            Expected(*expected);
    }
    if (status) AddStatus(items_, *status, scene_.consistent, m_.scale);
    if (scene_.legend) AddBicarbonateLegend(items_, size_, plot_, m_.scale, lines_);
    return {size_, m_.scale, map_, scene_.title, std::move(items_.list)};
}

}  // namespace

double TextScale(Size size) {
    return std::clamp(std::min(size.width / 600.0, size.height / 440.0), 1.0, 3.0);
}

Rect BicarbonatePlotRect(Size size, bool legend) {
    const Metrics m = MetricsFor(size);
    const double width = std::max(40.0, size.width - m.left - m.right);
    const double below = m.axisBelow + (legend ? m.legendHeight : 0.0);
    const double height = std::max(40.0, size.height - m.top - below);
    return {m.left, m.top, width, height};
}

PlaneView ViewOf(const BicarbonateScene& scene) {
    if (!scene.status) return PlaneView{};
    const PlaneView zoom = ZoomView();
    const float pCO2 = scene.status->pCO2;
    const float HCO3 = scene.status->HCO3;
    // The zoom only while the status lies inside it, so that a point is
    // never drawn away from its values.
    if (scene.zoomed && pCO2 > zoom.pCO2Min && pCO2 < zoom.pCO2Max && HCO3 > zoom.HCO3Min &&
        HCO3 < zoom.HCO3Max)
        return zoom;
    return ViewFor(pCO2, HCO3);
}

PlaneMapping MappingFor(const BicarbonateScene& scene, Size size) {
    const PlaneView view = ViewOf(scene);
    return {view.Across(), view.Up(), BicarbonatePlotRect(size, scene.legend)};
}

Picture DescribeBicarbonatePlane(const BicarbonateScene& scene, Size size,
                                 const TextMeasure& measure) {
    return Layout(scene, size, measure).Make();
}

}  // namespace tolvane::plane
