// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/bicarbonate_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/formats.h"
#include "engine/normal_point.h"
#include "plane/label_placement.h"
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

Metrics MetricsFor(const BicarbonateScene& scene, Size size, const TextMeasure& measure) {
    const double s = TextScale(size);
    Metrics m{s, 58 * s, 30 * s, 44 * s, 44 * s, 18 * s, 0};
    // The legend's words do not change with the view.
    if (scene.legend)
        m.legendHeight =
            BicarbonateLegendHeight(size, s, CompensationLines(scene.factors, {}), measure);
    return m;
}

Rect PlotRectOf(const Metrics& m, Size size) {
    const double width = std::max(40.0, size.width - m.left - m.right);
    const double height = std::max(40.0, size.height - m.top - m.axisBelow - m.legendHeight);
    return {m.left, m.top, width, height};
}

// Lays out one picture, item by item, in drawing order.
class Layout {
public:
    Layout(const BicarbonateScene& scene, Size size, const TextMeasure& measure)
        : scene_(scene),
          size_(size),
          measure_(measure),
          m_(MetricsFor(scene, size, measure)),
          map_(ViewOf(scene).Across(), ViewOf(scene).Up(), PlotRectOf(m_, size)),
          view_(ViewOf(scene)),
          plot_(map_.Plot()),
          lines_(CompensationLines(scene.factors, view_)) {}

    Picture Make();

private:
    void IsoplethLines(LabelPlacer& outside);
    void Compensation();
    void LineLabels(LabelPlacer& placer);
    void NormalPoint(const std::optional<Rect>& box);
    std::optional<Rect> PlaceNormalLabel(LabelPlacer& placer) const;
    void Trail();
    // The expected points in sight, with their letters placed.
    struct Mark {
        Point pixel;
        const char* letter;
        Rect letterBox;
    };
    std::vector<Mark> ExpectedMarks() const;
    void Expected(const std::vector<Mark>& marks);
    StatusPlace PlaceStatus(LabelPlacer& placer) const;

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

void Layout::IsoplethLines(LabelPlacer& outside) {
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
    // one that would touch a text already there is left out.
    for (const auto& [hundredths, visible] : shown) {
        const bool normal = hundredths == 740;
        const Font font{m_.Px(10), normal};
        // The same in every locale: no decimal comma on the plane.
        const std::string text = FormatDecimals(hundredths / 100.0, normal ? 2 : 1);
        const Point end = map_.ToPixel(visible.to);
        TextItem label{text, {}, 0, font, Style::Of(Role::IsoplethLabel), {}};
        if (visible.to.y >= view_.HCO3Max - 1e-9) {
            label.box = {end.x - m_.D(20), plot_.top - m_.D(15), m_.D(40), m_.D(13)};
            label.align = kAlignHCenter | kAlignBottom;
        } else {
            label.box = {plot_.Right() + m_.D(2), end.y - m_.D(6), m_.right, m_.D(12)};
            label.align = kAlignLeft | kAlignVCenter;
        }
        const Rect drawn = DrawnRect(label, measure_);
        if (!outside.Free(drawn)) continue;
        outside.Take(drawn);
        items_.Add(std::move(label));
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

// Each line's name where it leaves the view, else farther back along it,
// clear of what `placer` holds; lines that lie on one another share one
// label that says so.
void Layout::LineLabels(LabelPlacer& placer) {
    const Font font{m_.Px(10), true};
    std::vector<bool> done(lines_.size(), false);
    const Rect inside = plot_.Adjusted(1, 1, -1, -1);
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
        const Size size{laidOut.width + m_.D(6), laidOut.height + m_.D(2)};
        // Toward the plot's middle from the end, on the line's inner side.
        const bool right = end.x <= plot_.Center().x;
        const bool below = end.y < plot_.Center().y;
        const Corner first = right ? (below ? Corner::BelowRight : Corner::AboveRight)
                                   : (below ? Corner::BelowLeft : Corner::AboveLeft);
        std::vector<Rect> candidates =
            AlongLine(end, map_.ToPixel(visible->from), size, m_.D(4), m_.D(2), first, size.height);
        for (Rect& box : candidates) {
            box.MoveLeft(std::clamp(box.left, inside.left, inside.Right() - box.width));
            box.MoveTop(std::clamp(box.top, inside.top, inside.Bottom() - box.height));
        }
        // Where the plot is too crowded, the name is left to the legend.
        const std::optional<Rect> box = placer.PlaceIfFree(candidates);
        if (!box) continue;
        items_.Add(BoxItem{*box, Style::Of(Role::LabelGround, 210)});
        items_.Text(text, *box, kAlignCenter, font, Style::OfRule(Role::LineLabel, line.rule));
    }
}

std::optional<Rect> Layout::PlaceNormalLabel(LabelPlacer& placer) const {
    const Point normal = map_.ToPixel(kNormalpCO2, kNormalHCO3);
    const Size laidOut = measure_.box("normal 40 / 24", Font{m_.Px(10), false});
    const Size size{laidOut.width + m_.D(4), laidOut.height + m_.D(2)};
    return placer.PlaceIfFree(
        AroundPoint(normal, size, m_.D(6), m_.D(6), Corner::AboveLeft, m_.D(6)));
}

void Layout::NormalPoint(const std::optional<Rect>& box) {
    const Point normal = map_.ToPixel(kNormalpCO2, kNormalHCO3);
    items_.Add(DotItem{normal, m_.D(3.5), Style::Of(Role::NormalPoint)});
    if (!box) return;
    // On a white ground: the bands meet here.
    items_.Add(BoxItem{*box, Style::Of(Role::LabelGround, 200)});
    items_.Text("normal 40 / 24", *box, kAlignCenter, Font{m_.Px(10), false},
                Style::Of(Role::PlainLabel));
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

std::vector<Layout::Mark> Layout::ExpectedMarks() const {
    std::vector<Mark> marks;
    if (!scene_.status || !scene_.consistent) return marks;
    const auto expected = ExpectedPointsOf(*scene_.status, scene_.factors);
    if (!expected) return marks;
    for (const auto& [plane, letter] :
         {std::pair{expected->metabolic, "M"}, std::pair{expected->respiratory, "R"}}) {
        const Point pixel = map_.ToPixel(plane);
        if (plot_.Contains(pixel)) marks.push_back({pixel, letter, {}});
    }
    return marks;
}

// The two hypotheses' expected points: hollow squares marked M and R,
// joined to the status by thin lines, so that the comparison the engine
// made can be seen.
void Layout::Expected(const std::vector<Mark>& marks) {
    const Point at = map_.ToPixel(scene_.status->pCO2, scene_.status->HCO3);
    for (const Mark& mark : marks) {
        const Point pixel = mark.pixel;
        items_.Add(LineItem{at, pixel, Style::Of(Role::ExpectedLink)});
        items_.Add(BoxItem{{pixel.x - m_.D(4), pixel.y - m_.D(4), m_.D(8), m_.D(8)},
                           Style::Of(Role::ExpectedMark)});
        items_.Text(mark.letter, mark.letterBox, kAlignLeft | kAlignBottom, Font{m_.Px(11), true},
                    Style::Of(Role::PlainLabel));
    }
}

// The status's place in the plot, kept in sight; a status outside the view
// cannot happen with ViewFor or the zoom.
StatusPlace Layout::PlaceStatus(LabelPlacer& placer) const {
    const BloodGasStatus& status = *scene_.status;
    const std::string values = FormatMapValue(status.pCO2) + " / " + FormatMapValue(status.HCO3);
    return plane::PlaceStatus(map_.ToPixel(status.pCO2, status.HCO3), plot_,
                              StatusWords(values, status.pH, scene_.consistent), m_.scale, measure_,
                              placer);
}

Picture Layout::Make() {
    items_.Add(BoxItem{{0, 0, size_.width, size_.height}, Style::Of(Role::Background)});
    const bool zoomed = view_ == ZoomView();
    AddTitle(items_, zoomed ? scene_.title + ", near the normal point" : scene_.title, size_,
             m_.scale, measure_);
    std::vector<Rect> statusMark;
    if (scene_.status)
        statusMark.push_back(
            StatusMark(map_.ToPixel(scene_.status->pCO2, scene_.status->HCO3), plot_, m_.scale));
    AddAxes(items_, map_, TickStep(view_.pCO2Max - view_.pCO2Min),
            TickStep(view_.HCO3Max - view_.HCO3Min), m_.scale, "[HCO3] (mmol/L)", false, measure_,
            statusMark);
    // The texts about the plot, which the pH labels keep clear of.
    LabelPlacer outside({0, 0, size_.width, size_.height}, m_.D(1));
    outside.Take(TextExtents({size_, m_.scale, map_, {}, items_.list}, measure_));
    IsoplethLines(outside);
    Compensation();
    items_.Add(BoxItem{plot_, Style::Of(Role::Frame)});
    // The labels on the plot, the most wanted first: the status's words,
    // the expected points' letters, the normal point's, the lines' names;
    // each clear of the marks and of the labels before it.
    LabelPlacer placer(plot_);
    const Point normal = map_.ToPixel(kNormalpCO2, kNormalHCO3);
    placer.Take({normal.x - m_.D(3.5), normal.y - m_.D(3.5), m_.D(7), m_.D(7)});
    const double reach = scene_.answerRadius;
    for (const BicarbonateScene::Answer& answer : scene_.answers) {
        const Point at = map_.ToPixel(answer.plane);
        placer.Take({at.x - reach, at.y - reach, 2 * reach, 2 * reach});
    }
    std::vector<Mark> marks = ExpectedMarks();
    for (const Mark& mark : marks)
        placer.Take({mark.pixel.x - m_.D(4), mark.pixel.y - m_.D(4), m_.D(8), m_.D(8)});
    std::optional<StatusPlace> status;
    if (scene_.status) {
        placer.Take(statusMark.front());
        status = PlaceStatus(placer);
    }
    const Font letter{m_.Px(11), true};
    for (Mark& mark : marks)
        mark.letterBox = placer.Place(AroundPoint(mark.pixel, measure_.box(mark.letter, letter),
                                                  m_.D(6), m_.D(2), Corner::AboveRight, m_.D(4)));
    // The answers' words above the program's ring, below the student's
    // cross, else nearest free; anywhere in the picture that no text takes.
    std::vector<TextItem> answers;
    LabelPlacer anywhere({1, 1, size_.width - 2, size_.height - 2});
    Items legend;
    if (scene_.legend)
        AddBicarbonateLegend(legend, size_, plot_.Bottom() + m_.axisBelow, m_.scale, lines_,
                             measure_);
    if (!scene_.answers.empty()) {
        anywhere.Take(TextExtents({size_, m_.scale, map_, {}, items_.list}, measure_));
        anywhere.Take(TextExtents({size_, m_.scale, map_, {}, legend.list}, measure_));
    }
    for (const BicarbonateScene::Answer& answer : scene_.answers) {
        const Point at = map_.ToPixel(answer.plane);
        anywhere.Take({at.x - reach, at.y - reach, 2 * reach, 2 * reach});
    }
    const Font answerFont{m_.Px(11), false};
    for (const BicarbonateScene::Answer& answer : scene_.answers) {
        if (answer.words.empty()) continue;
        const Corner first = answer.student ? Corner::BelowRight : Corner::AboveRight;
        const std::vector<Rect> around =
            AroundPoint(map_.ToPixel(answer.plane), measure_.box(answer.words, answerFont),
                        reach + 1, 1, first, m_.D(3), 24);
        // Within the plot where it can, as the other labels are.
        const std::optional<Rect> inPlot = placer.PlaceIfFree(around);
        const Rect box = inPlot ? *inPlot : anywhere.Place(around);
        if (inPlot)
            anywhere.Take(box);
        else
            placer.Take(box);
        Style style = Style::Of(Role::AnswerLabel);
        style.student = answer.student;
        answers.push_back({answer.words, box, kAlignLeft | kAlignTop, answerFont, style, {}});
    }
    const std::optional<Rect> normalBox = PlaceNormalLabel(placer);
    LineLabels(placer);
    NormalPoint(normalBox);
    if (scene_.status) Trail();
    if (!marks.empty()) Expected(marks);
    if (status) AddStatus(items_, *status, scene_.consistent, m_.scale);
    for (Item& item : legend.list) items_.Add(std::move(item));
    for (TextItem& answer : answers) items_.Add(std::move(answer));
    return {size_, m_.scale, map_, scene_.title, std::move(items_.list)};
}

}  // namespace

double TextScale(Size size) {
    return std::clamp(std::min(size.width / 600.0, size.height / 440.0), 1.0, 3.0);
}

Rect BicarbonatePlotRect(const BicarbonateScene& scene, Size size, const TextMeasure& measure) {
    return PlotRectOf(MetricsFor(scene, size, measure), size);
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

PlaneMapping MappingFor(const BicarbonateScene& scene, Size size, const TextMeasure& measure) {
    const PlaneView view = ViewOf(scene);
    return {view.Across(), view.Up(), BicarbonatePlotRect(scene, size, measure)};
}

Picture DescribeBicarbonatePlane(const BicarbonateScene& scene, Size size,
                                 const TextMeasure& measure) {
    return Layout(scene, size, measure).Make();
}

}  // namespace tolvane::plane
