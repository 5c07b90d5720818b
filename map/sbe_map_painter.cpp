// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/sbe_map_painter.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "engine/formats.h"
#include "map/acid_base_map_painter.h"
#include "map/plane_drawing.h"

namespace tolvane {

namespace {

using namespace plane_drawing;

constexpr double kReferencepCO2 = 40.0;  // the rules' lines leave (40, 0)

// A line's look: the colour of the same disorder in the [HCO3] view (its
// palette stays apart under red-green colour deficiency), acute dashed.
struct LineLook {
    QColor colour;
    bool dashed;
};

LineLook LookOf(CopenhagenLine line) {
    const CompensationRule rule = BicarbonateRuleOf(line);
    return {RuleColour(rule), IsDashed(rule)};
}

QPen LinePen(const LineLook& look, double width) {
    QPen pen(look.colour, width, Qt::SolidLine, Qt::FlatCap);
    if (look.dashed) pen.setDashPattern({3.0, 2.0});
    return pen;
}

const QColor kNormalBox(0x80, 0x80, 0x80);

// The picture's layout at its smallest; larger pictures scale it, text and
// all, so that a maximised map reads from the back of a room.
constexpr double kLeft = 58;
constexpr double kRight = 30;
constexpr double kTop = 44;
constexpr double kAxisBelow = 44;
constexpr double kLegendRow = 18;
constexpr double kLegendHeight = 26 + 5 * kLegendRow;

// The same growth as the [HCO3] view's, so that a switch keeps the text size.
double ScaleOf(QSizeF size) { return AcidBaseMapPainter::TextScale(size); }

int Px(double pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

// How far along from `reference` toward `end` (0 to 1) the line's
// expectation stays within [low, high]; it starts inside.
double InsideShare(CopenhagenLine line, double slope, double reference, double end, double low,
                   double high) {
    const double atReference = CopenhagenExpected(line, slope, reference);
    const double atEnd = CopenhagenExpected(line, slope, end);
    if (!std::isfinite(atEnd)) return 0.0;
    if (atEnd > high) return (high - atReference) / (atEnd - atReference);
    if (atEnd < low) return (low - atReference) / (atEnd - atReference);
    return 1.0;
}

// The point of the line at a primary value, in plane units (pCO2, SBE).
QPointF OnLine(CopenhagenLine line, double slope, double primary) {
    const double expected = CopenhagenExpected(line, slope, primary);
    return IsMetabolic(line) ? QPointF(expected, primary) : QPointF(primary, expected);
}

// The farthest primary value from the reference toward `end` that keeps
// the expectation in the view and within what bodies do.
double LineEnd(CopenhagenLine line, double slope, double reference, double end,
               const SbeView& view) {
    const double low =
        IsMetabolic(line) ? std::max(0.0, kBodypCO2Low) : std::max(-view.sbeLimit, -kBodySbeLimit);
    const double high = IsMetabolic(line) ? std::min(view.pCO2Max, kBodypCO2High)
                                          : std::min(view.sbeLimit, kBodySbeLimit);
    const double share = std::clamp(InsideShare(line, slope, reference, end, low, high), 0.0, 1.0);
    return reference + share * (end - reference);
}

void PaintGrid(QPainter& p, const SbeMapping& map, double s) {
    const QRectF plot = map.Plot();
    const SbeView view = map.View();
    p.setFont(PixelFont(Px(11, s)));
    p.setPen(HairPen(kGrid));
    const double xStep = TickStep(view.pCO2Max);
    const double yStep = TickStep(2 * view.sbeLimit);
    for (double v = xStep; v < view.pCO2Max - 1e-9; v += xStep) {
        const double x = map.ToPixel(v, 0).x();
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (double v = -view.sbeLimit + yStep; v < view.sbeLimit - 1e-9; v += yStep) {
        const double y = map.ToPixel(0, v).y();
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    // SBE 0 is the reference of every rule: a firmer line.
    p.setPen(HairPen(kFrame, Qt::DotLine));
    p.drawLine(map.ToPixel(0, 0), map.ToPixel(view.pCO2Max, 0));
    p.setPen(kFrame);
    for (double v = 0; v <= view.pCO2Max + 1e-9; v += xStep) {
        const double x = map.ToPixel(v, 0).x();
        DrawLabel(p, QRectF(x - 30 * s, plot.bottom() + 3 * s, 60 * s, 14 * s),
                  Qt::AlignHCenter | Qt::AlignTop, AxisNumber(v));
    }
    for (double v = -view.sbeLimit; v <= view.sbeLimit + 1e-9; v += yStep) {
        const double y = map.ToPixel(0, v).y();
        DrawLabel(p, QRectF(plot.left() - 46 * s, y - 7 * s, 40 * s, 14 * s),
                  Qt::AlignRight | Qt::AlignVCenter, AxisNumber(std::abs(v) < 1e-9 ? 0.0 : v));
    }
    p.setFont(PixelFont(Px(12, s)));
    p.setPen(kText);
    DrawLabel(p, QRectF(plot.left(), plot.bottom() + 20 * s, plot.width(), 18 * s), Qt::AlignCenter,
              QStringLiteral("pCO2 (mmHg)"));
    p.save();
    p.translate(14 * s, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -9 * s, plot.height(), 18 * s), Qt::AlignCenter,
               QStringLiteral("SBE (mmol/L)"));
    p.restore();
}

void PaintNormalBox(QPainter& p, const SbeMapping& map, double s) {
    const QRectF box(map.ToPixel(kpCO2NormalLow, kSbeNormalLimit),
                     map.ToPixel(kpCO2NormalHigh, -kSbeNormalLimit));
    QColor fill = kNormalBox;
    fill.setAlpha(40);
    p.setPen(QPen(kNormalBox, 1.2 * s));
    p.setBrush(fill);
    p.drawRect(box);
    p.setBrush(Qt::NoBrush);
    p.setPen(kText);
    p.setFont(PixelFont(Px(10, s)));
    // Below and right of the box, where no rule's line runs.
    DrawLabel(p, QRectF(box.right() + 4 * s, box.bottom() + 4 * s, 160 * s, 14 * s),
              Qt::AlignLeft | Qt::AlignTop, QStringLiteral("normal 35-45 / -2 to +2"));
}

// Where the status's point and its words stand, so that the lines' names
// can keep clear of them.
struct StatusPlace {
    QPointF at;
    QString text;
    QRectF box;
};

StatusPlace PlaceStatus(const SbeMapping& map, const BloodGasStatus& status, QPointF point,
                        bool consistent, double s) {
    const QRectF plot = map.Plot();
    StatusPlace place;
    place.at = map.ToPixel(point);
    place.at.setX(std::clamp(place.at.x(), plot.left(), plot.right()));
    place.at.setY(std::clamp(place.at.y(), plot.top(), plot.bottom()));
    const std::string values = FormatMapValue(status.pCO2) + " / SBE " + FormatMapValue(point.y());
    const std::string pH = FormatPattern(status.pH, "#.##");
    place.text = QString::fromStdString(consistent ? values + ", pH " + pH
                                                   : values + ": inconsistent with pH " + pH);
    const double width =
        QFontMetricsF(PixelFont(Px(12, s), true)).horizontalAdvance(place.text) + 8 * s;
    const QPointF at = place.at;
    place.box = QRectF(at.x() + 12 * s, at.y() - 26 * s, width, 18 * s);
    if (place.box.right() > plot.right()) place.box.moveRight(at.x() - 12 * s);
    if (place.box.top() < plot.top()) place.box.moveTop(at.y() + 8 * s);
    return place;
}

void PaintStatus(QPainter& p, const StatusPlace& place, bool consistent, double s) {
    const QColor ink = consistent ? kPoint : kText;
    if (consistent) {
        p.setPen(QPen(Qt::white, 2 * s));
        p.setBrush(kPoint);
    } else {
        // Hollow and dashed, as on the [HCO3] view: a place, not a case.
        p.setPen(QPen(kText, 1.5 * s, Qt::DashLine));
        p.setBrush(Qt::white);
    }
    p.drawEllipse(place.at, 6 * s, 6 * s);
    p.setPen(QPen(ink, 1.5 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(place.at, 9 * s, 9 * s);

    p.setFont(PixelFont(Px(12, s), true));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(place.box, 3 * s, 3 * s);
    p.setBrush(Qt::NoBrush);
    p.setPen(ink);
    p.drawText(place.box, Qt::AlignCenter, place.text);
}

void PaintRules(QPainter& p, const SbeMapping& map, const std::vector<SbeRuleLine>& lines,
                const std::optional<StatusPlace>& status, double s) {
    // Each band is cut to the plot itself rather than by a clip region,
    // which an SVG picture would not keep.
    const QPolygonF plot(map.Plot());
    p.save();
    p.setPen(Qt::NoPen);
    // Faint bands need no smoothing of their edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const SbeRuleLine& line : lines) {
        QColor fill = LookOf(line.line).colour;
        fill.setAlpha(38);
        p.setBrush(fill);
        QPolygonF band;
        for (const QPointF& corner : line.band) band << map.ToPixel(corner);
        p.drawPolygon(band.intersected(plot));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    // Each line named where it ends, so that no one needs its colour.
    p.setFont(PixelFont(Px(10, s), true));
    for (const SbeRuleLine& line : lines) {
        const LineLook look = LookOf(line.line);
        p.setPen(LinePen(look, 2.5 * s));
        const QPointF from = map.ToPixel(line.from);
        const QPointF to = map.ToPixel(line.to);
        p.drawLine(from, to);
        p.setPen(look.colour.darker(130));
        // The name stands just beyond the line's outer end (the acidosis
        // line's lower end, every other line's right or upper end), kept
        // inside the plot, clear of the crowd at the reference point.
        const bool outerIsFrom = line.line == CopenhagenLine::MetabolicAcidosis;
        const QPointF outer = outerIsFrom ? from : to;
        const QPointF outward = outer - (outerIsFrom ? to : from);
        const double length = std::hypot(outward.x(), outward.y());
        const QPointF along = length > 0 ? outward / length : QPointF(1, 0);
        const QRectF plot = map.Plot().adjusted(2 * s, 2 * s, -2 * s, -2 * s);
        const QSizeF text = DrawLabel(p, QRectF(), 0, line.name, true);
        QRectF box(QPointF(0, 0), text);
        box.moveCenter(outer + QPointF(along.x() * (text.width() / 2 + 4 * s),
                                       along.y() * (text.height() / 2 + 4 * s)));
        // A line that leaves by a side of the plot has its name above it.
        if (std::abs(along.y()) < 0.3) box.moveBottom(outer.y() - 3 * s);
        const auto keepInside = [&] {
            box.moveLeft(std::clamp(box.left(), plot.left(), plot.right() - box.width()));
            box.moveTop(std::clamp(box.top(), plot.top(), plot.bottom() - box.height()));
        };
        keepInside();
        // Clear of the point and its words: below the end instead of above.
        if (status && (box.intersects(status->box) || box.contains(status->at) ||
                       box.adjusted(-9 * s, -9 * s, 9 * s, 9 * s).contains(status->at))) {
            box.moveTop(outer.y() + 3 * s);
            keepInside();
        }
        DrawLabel(p, box, Qt::AlignCenter, line.name);
    }
}

void PaintLegend(QPainter& p, QSizeF size, const SbeMapping& map,
                 const std::vector<SbeRuleLine>& lines, double s) {
    const double top = map.Plot().bottom() + kAxisBelow * s;
    const double left = kLeft * s;
    const double width = size.width() - left - kRight * s;
    p.setFont(PixelFont(Px(11, s), true));
    p.setPen(kText);
    DrawLabel(p, QRectF(left, top, size.width() - left, 16 * s), Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Copenhagen rules from pCO2 40 / SBE 0, with their slope"));
    p.setFont(PixelFont(Px(11, s)));
    // One row a rule, then the bands: the formulas are too long for two columns.
    const auto entry = [&](int row, const QPen& pen, const QColor& fill, const QString& text) {
        const double x = left;
        const double y = top + (26 + row * kLegendRow) * s;
        if (fill.isValid()) p.fillRect(QRectF(x, y - 5 * s, 24 * s, 10 * s), fill);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + 24 * s, y));
        p.setPen(kText);
        DrawLabel(p, QRectF(x + 30 * s, y - 8 * s, width - 30 * s, 16 * s),
                  Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    int index = 0;
    for (const SbeRuleLine& line : lines) {
        const LineLook look = LookOf(line.line);
        QColor fill = look.colour;
        fill.setAlpha(38);
        const QString formula = IsMetabolic(line.line) ? QStringLiteral("pCO2 = 40 + %1 x SBE")
                                                       : QStringLiteral("SBE = %1 x (pCO2 - 40)");
        entry(index, LinePen(look, 2.5 * s), fill,
              QStringLiteral("%1: %2").arg(line.name, formula.arg(AxisNumber(line.slope))));
        ++index;
    }
    QColor box = kNormalBox;
    box.setAlpha(40);
    entry(4, Qt::NoPen, box,
          QStringLiteral("Band: no second disorder, within 3 mmHg or 2 mmol/L of its line"));
}

}  // namespace

CompensationRule BicarbonateRuleOf(CopenhagenLine line) {
    switch (line) {
        case CopenhagenLine::MetabolicAcidosis:
            return CompensationRule::MetabolicAcidosis;
        case CopenhagenLine::MetabolicAlkalosis:
            return CompensationRule::MetabolicAlkalosis;
        case CopenhagenLine::AcuteRespiratory:
            return CompensationRule::AcuteRespiratoryAcidosis;
        case CopenhagenLine::ChronicRespiratory:
            return CompensationRule::ChronicRespiratoryAcidosis;
    }
    return CompensationRule::MetabolicAcidosis;
}

SbeView SbeViewFor(float pCO2, double sbe) {
    SbeView view;
    view.pCO2Max = ViewFor(pCO2, 0.0f).pCO2Max;
    view.sbeLimit = LadderFor(std::abs(sbe), 20.0);
    return view;
}

QPointF SbeMapping::ToPixel(double pCO2, double sbe) const {
    return {plot_.left() + pCO2 / view_.pCO2Max * plot_.width(),
            plot_.center().y() - sbe / view_.sbeLimit * plot_.height() / 2};
}

QPointF SbeMapping::ToPlane(QPointF pixel) const {
    return {(pixel.x() - plot_.left()) / plot_.width() * view_.pCO2Max,
            (plot_.center().y() - pixel.y()) / (plot_.height() / 2) * view_.sbeLimit};
}

std::vector<SbeRuleLine> SbeRuleLines(const CopenhagenCoefficients& coefficients, SbeView view) {
    std::vector<SbeRuleLine> lines;
    for (const CopenhagenLine line : kCopenhagenLines) {
        const double slope = Slope(line, coefficients);
        const double band = CopenhagenBand(line);
        double low = 0.0;
        double high = 0.0;
        if (line == CopenhagenLine::MetabolicAcidosis) {
            low = LineEnd(line, slope, 0.0, -view.sbeLimit, view);
        } else if (line == CopenhagenLine::MetabolicAlkalosis) {
            high = LineEnd(line, slope, 0.0, view.sbeLimit, view);
        } else {
            // A respiratory primary reads both sides of 40 mmHg.
            low = LineEnd(line, slope, kReferencepCO2, 0.0, view);
            high = LineEnd(line, slope, kReferencepCO2, view.pCO2Max, view);
        }
        SbeRuleLine drawn{line,
                          QString::fromLatin1(CopenhagenLineName(line)),
                          slope,
                          OnLine(line, slope, low),
                          OnLine(line, slope, high),
                          {}};
        const QPointF along = IsMetabolic(line) ? QPointF(band, 0) : QPointF(0, band);
        drawn.band << drawn.from - along << drawn.to - along << drawn.to + along
                   << drawn.from + along;
        lines.push_back(drawn);
    }
    return lines;
}

QRectF SbeMapPainter::PlotRect(QSizeF size) {
    const double s = ScaleOf(size);
    const double width = std::max(40.0, size.width() - (kLeft + kRight) * s);
    const double height = std::max(40.0, size.height() - (kTop + kAxisBelow + kLegendHeight) * s);
    return {kLeft * s, kTop * s, width, height};
}

std::optional<QPointF> SbeMapPainter::PointOf(const SbeScene& scene) {
    if (!scene.status) return std::nullopt;
    return QPointF(scene.status->pCO2, StandardBaseExcess(scene.status->pH, scene.status->HCO3));
}

SbeView SbeMapPainter::ViewOf(const SbeScene& scene) {
    const std::optional<QPointF> point = PointOf(scene);
    return point ? SbeViewFor(scene.status->pCO2, point->y()) : SbeView{};
}

SbeMapping SbeMapPainter::MappingFor(const SbeScene& scene, QSizeF size) {
    return {ViewOf(scene), PlotRect(size)};
}

void SbeMapPainter::Paint(QPainter& p, QSizeF size, const SbeScene& scene) {
    const double s = ScaleOf(size);
    const SbeMapping map = MappingFor(scene, size);
    const std::vector<SbeRuleLine> lines = SbeRuleLines(scene.coefficients, map.View());

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(QPointF(0, 0), size), kBackground);
    p.setFont(PixelFont(Px(13, s), true));
    p.setPen(kText);
    DrawLabel(p, QRectF(kLeft * s, 4 * s, size.width() - (kLeft + kRight) * s, 18 * s),
              Qt::AlignLeft | Qt::AlignTop, scene.title);

    PaintGrid(p, map, s);
    PaintNormalBox(p, map, s);
    const std::optional<QPointF> point = PointOf(scene);
    std::optional<StatusPlace> status;
    if (point) status = PlaceStatus(map, *scene.status, *point, scene.consistent, s);
    PaintRules(p, map, lines, status, s);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(map.Plot());
    if (status) PaintStatus(p, *status, scene.consistent, s);
    PaintLegend(p, size, map, lines, s);
    p.restore();
}

QByteArray SbeMapPainter::Svg(QSize size, const SbeScene& scene, const QString& title,
                              const QString& description) {
    return SvgDocument(size, title, description,
                       [&](QPainter& p, QSizeF at) { Paint(p, at, scene); });
}

}  // namespace tolvane
