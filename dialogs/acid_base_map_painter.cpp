// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/acid_base_map_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "dialogs/plane_drawing.h"
#include "engine/compensation.h"
#include "engine/formats.h"
#include "engine/normal_point.h"
#include "engine/working.h"

namespace tolvane {

namespace {

using namespace plane_drawing;

const QColor kIsopleth(0xb0, 0xb0, 0xb0);
const QColor kNormalIsopleth(0x70, 0x70, 0x70);

// Each rule's colour, in the legend's order.
struct RuleLook {
    CompensationRule rule;
    QColor colour;
};

const std::array<RuleLook, 6> kRules = {{
    {CompensationRule::MetabolicAcidosis, QColor(0xc0, 0x39, 0x2b)},
    {CompensationRule::MetabolicAlkalosis, QColor(0xe6, 0x7e, 0x22)},
    {CompensationRule::AcuteRespiratoryAcidosis, QColor(0x1f, 0x5f, 0xbf)},
    {CompensationRule::ChronicRespiratoryAcidosis, QColor(0x16, 0xa0, 0x85)},
    {CompensationRule::AcuteRespiratoryAlkalosis, QColor(0x8e, 0x44, 0xad)},
    {CompensationRule::ChronicRespiratoryAlkalosis, QColor(0x2e, 0x8b, 0x2e)},
}};

QColor ColourOf(CompensationRule rule) {
    for (const RuleLook& look : kRules)
        if (look.rule == rule) return look.colour;
    return kText;
}

// Layout of a picture, in pixels.
constexpr double kLeft = 58;
constexpr double kRight = 30;
constexpr double kTop = 44;
constexpr double kAxisBelow = 44;
constexpr double kLegendRow = 18;
constexpr double kLegendHeight = 26 + 5 * kLegendRow;

QString Coefficient(float value) { return QString::fromStdString(FormatGeneral(value)); }

void PaintGrid(QPainter& p, const PlaneMapping& map) {
    const QRectF plot = map.Plot();
    const PlaneView view = map.View();
    p.setFont(PixelFont(11));
    p.setPen(HairPen(kGrid));
    const double xStep = TickStep(view.pCO2Max);
    const double yStep = TickStep(view.HCO3Max);
    for (double v = xStep; v < view.pCO2Max - 1e-9; v += xStep) {
        const double x = map.ToPixel(v, 0).x();
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (double v = yStep; v < view.HCO3Max - 1e-9; v += yStep) {
        const double y = map.ToPixel(0, v).y();
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(kFrame);
    for (double v = 0; v <= view.pCO2Max + 1e-9; v += xStep) {
        const double x = map.ToPixel(v, 0).x();
        DrawLabel(p, QRectF(x - 30, plot.bottom() + 3, 60, 14), Qt::AlignHCenter | Qt::AlignTop,
                  AxisNumber(v));
    }
    for (double v = 0; v <= view.HCO3Max + 1e-9; v += yStep) {
        const double y = map.ToPixel(0, v).y();
        DrawLabel(p, QRectF(plot.left() - 46, y - 7, 40, 14), Qt::AlignRight | Qt::AlignVCenter,
                  AxisNumber(v));
    }
    p.setFont(PixelFont(12));
    p.setPen(kText);
    DrawLabel(p, QRectF(plot.left(), plot.bottom() + 20, plot.width(), 18), Qt::AlignCenter,
              QStringLiteral("pCO2 (mmHg)"));
    p.save();
    p.translate(14, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -9, plot.height(), 18), Qt::AlignCenter,
               QStringLiteral("[HCO3] (mmol/L)"));
    p.restore();
}

void PaintIsopleths(QPainter& p, const PlaneMapping& map, const std::vector<Isopleth>& lines) {
    const QRectF plot = map.Plot();
    // From the corner to the frame: nothing to clip. On a screen of twice
    // the density or more, one device pixel is too fine for smoothing the
    // hairlines to show, and it would cost a quarter of the picture.
    p.save();
    const QPaintDevice* device = p.device();
    if (device != nullptr && device->devicePixelRatio() >= 2)
        p.setRenderHint(QPainter::Antialiasing, false);
    for (const Isopleth& line : lines) {
        const bool normal = line.pHHundredths == 740;
        QPen pen = normal ? QPen(kNormalIsopleth, 1.6, Qt::DashLine, Qt::FlatCap)
                          : HairPen(kIsopleth, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(map.ToPixel(0, 0), map.ToPixel(line.end));
    }
    p.restore();
    // The labels stand just outside the frame where each line leaves it;
    // one that would touch the previous label on its edge is left out.
    p.setPen(QColor(0x55, 0x55, 0x55));
    double lastTop = -1e9;
    double lastRight = -1e9;
    for (const Isopleth& line : lines) {
        const bool normal = line.pHHundredths == 740;
        p.setFont(PixelFont(10, normal));
        const QString text = QString::number(line.pHHundredths / 100.0, 'f', normal ? 2 : 1);
        const QPointF end = map.ToPixel(line.end);
        if (line.end.y() >= map.View().HCO3Max - 1e-9) {
            if (std::abs(end.x() - lastTop) < 22) continue;
            lastTop = end.x();
            DrawLabel(p, QRectF(end.x() - 20, plot.top() - 15, 40, 13),
                      Qt::AlignHCenter | Qt::AlignBottom, text);
        } else {
            if (std::abs(end.y() - lastRight) < 12) continue;
            lastRight = end.y();
            DrawLabel(p, QRectF(plot.right() + 2, end.y() - 6, kRight, 12),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

void PaintCompensation(QPainter& p, const PlaneMapping& map,
                       const std::vector<CompensationLine>& lines) {
    // Each band is cut to the plot itself rather than by a clip region,
    // which an SVG picture would not keep.
    const QPolygonF plot(map.Plot());
    p.save();
    p.setPen(Qt::NoPen);
    // The faint bands need no smoothing of their edges, which costs more
    // than the rest of the picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const CompensationLine& line : lines) {
        QColor fill = ColourOf(line.rule);
        fill.setAlpha(38);
        p.setBrush(fill);
        QPolygonF band;
        for (const QPointF& corner : line.band) band << map.ToPixel(corner);
        p.drawPolygon(band.intersected(plot));
    }
    p.restore();
    // The lines end on the frame; with flat ends they need no clipping,
    // which would slow their smoothing down.
    p.setBrush(Qt::NoBrush);
    // Beyond the normal point lighter and thinner, so that the side a line
    // belongs to stays plain.
    for (const CompensationLine& line : lines) {
        if (line.farEnd == line.start) continue;
        QColor light = ColourOf(line.rule);
        light.setAlpha(110);
        p.setPen(QPen(light, 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(map.ToPixel(line.start), map.ToPixel(line.farEnd));
    }
    for (const CompensationLine& line : lines) {
        p.setPen(QPen(ColourOf(line.rule), 2.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(map.ToPixel(line.start), map.ToPixel(line.end));
    }
}

// The two hypotheses' expected points: hollow squares marked M and R,
// joined to the status by thin lines, so that the comparison the engine
// made can be seen.
void PaintExpectedPoints(QPainter& p, const PlaneMapping& map, const BloodGasStatus& status,
                         const ExpectedPoints& expected) {
    const QRectF plot = map.Plot();
    const QPointF at = map.ToPixel(status.pCO2, status.HCO3);
    p.save();
    p.setFont(PixelFont(11, true));
    for (const auto& [plane, letter] : {std::pair{expected.metabolic, QStringLiteral("M")},
                                        std::pair{expected.respiratory, QStringLiteral("R")}}) {
        const QPointF pixel = map.ToPixel(plane);
        if (!plot.contains(pixel)) continue;
        p.setPen(HairPen(kText, Qt::DotLine));
        p.drawLine(at, pixel);
        p.setPen(QPen(kText, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(pixel - QPointF(4, 4), QSizeF(8, 8)));
        p.setBrush(Qt::NoBrush);
        DrawLabel(p, QRectF(pixel.x() + 6, pixel.y() - 16, 14, 14), Qt::AlignLeft | Qt::AlignBottom,
                  letter);
    }
    p.restore();
}

void PaintNormalPoint(QPainter& p, const PlaneMapping& map) {
    const QPointF normal = map.ToPixel(kNormalpCO2, kNormalHCO3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(normal, 3.5, 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(kText);
    p.setFont(PixelFont(10));
    DrawLabel(p, QRectF(normal.x() - 106, normal.y() - 20, 100, 14),
              Qt::AlignRight | Qt::AlignBottom, QStringLiteral("normal 40 / 24"));
}

void PaintStatus(QPainter& p, const PlaneMapping& map, const BloodGasStatus& status,
                 bool consistent) {
    const QRectF plot = map.Plot();
    QPointF at = map.ToPixel(status.pCO2, status.HCO3);
    // A status outside the view cannot happen with ViewFor; keep it in sight anyway.
    at.setX(std::clamp(at.x(), plot.left(), plot.right()));
    at.setY(std::clamp(at.y(), plot.top(), plot.bottom()));
    const QColor ink = consistent ? kPoint : kText;
    if (consistent) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(kPoint);
        p.drawEllipse(at, 6, 6);
    } else {
        // Hollow and dashed: a place for pCO2 and [HCO3], not a case.
        p.setPen(QPen(kText, 1.5, Qt::DashLine));
        p.setBrush(Qt::white);
        p.drawEllipse(at, 6, 6);
    }
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 9, 9);

    const std::string values = FormatMapValue(status.pCO2) + " / " + FormatMapValue(status.HCO3);
    const QString text = QString::fromStdString(
        consistent ? values + ", pH " + FormatPattern(status.pH, "#.##")
                   : values + ": inconsistent with pH " + FormatPattern(status.pH, "#.##"));
    const QFont font = PixelFont(12, true);
    p.setFont(font);
    const double width = QFontMetricsF(font).horizontalAdvance(text) + 8;
    QRectF box(at.x() + 12, at.y() - 26, width, 18);
    if (box.right() > plot.right()) box.moveRight(at.x() - 12);
    if (box.top() < plot.top()) box.moveTop(at.y() + 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(box, 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

void PaintLegend(QPainter& p, QSizeF size, const PlaneMapping& map,
                 const std::vector<CompensationLine>& lines) {
    const QRectF plot = map.Plot();
    const double top = plot.bottom() + kAxisBelow;
    const double columnWidth = std::max(200.0, (size.width() - kLeft - kRight) / 2.0);
    p.setFont(PixelFont(11, true));
    p.setPen(kText);
    DrawLabel(p, QRectF(kLeft, top, size.width() - kLeft, 16), Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Expected compensation from the normal point, with its coefficient"));
    p.setFont(PixelFont(11));
    // The six lines in two columns, then the pH lines and the bands, one row each.
    const auto entry = [&](int row, int column, const QPen& pen, const QColor& fill,
                           const QString& text) {
        const double x = kLeft + column * columnWidth;
        const double y = top + 26 + row * kLegendRow;
        if (fill.isValid()) p.fillRect(QRectF(x, y - 5, 24, 10), fill);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + 24, y));
        p.setPen(kText);
        DrawLabel(p, QRectF(x + 30, y - 8, columnWidth - 34, 16), Qt::AlignLeft | Qt::AlignVCenter,
                  text);
    };
    int index = 0;
    for (const CompensationLine& line : lines) {
        QColor fill = ColourOf(line.rule);
        fill.setAlpha(38);
        entry(index / 2, index % 2, QPen(ColourOf(line.rule), 2.5), fill,
              QStringLiteral("%1 (%2)").arg(line.name, Coefficient(line.coefficient)));
        ++index;
    }
    entry(3, 0, HairPen(kIsopleth, Qt::DashLine), QColor(),
          QStringLiteral("Equal pH: [HCO3] = 24.1 x pCO2 / [H+]"));
    entry(4, 0, Qt::NoPen, QColor(0x80, 0x80, 0x80, 50),
          QStringLiteral("Band: no mixed disorder, within 3 mmHg or 2 mmol/L of its line"));
}

// Where the line from `near` through the normal point, continued beyond
// it, leaves the view; the normal point itself when the line has no length.
QPointF FarEnd(QPointF normal, QPointF near, PlaneView view) {
    const QPointF direction = normal - near;
    double reach = std::numeric_limits<double>::infinity();
    if (direction.x() > 0) reach = std::min(reach, (view.pCO2Max - normal.x()) / direction.x());
    if (direction.x() < 0) reach = std::min(reach, -normal.x() / direction.x());
    if (direction.y() > 0) reach = std::min(reach, (view.HCO3Max - normal.y()) / direction.y());
    if (direction.y() < 0) reach = std::min(reach, -normal.y() / direction.y());
    if (!std::isfinite(reach)) return normal;
    return normal + direction * reach;
}

}  // namespace

PlaneView ViewFor(float pCO2, float HCO3) {
    return {plane_drawing::LadderFor(pCO2, 100.0), plane_drawing::LadderFor(HCO3, 50.0)};
}

QPointF PlaneMapping::ToPixel(double pCO2, double HCO3) const {
    return {plot_.left() + pCO2 / view_.pCO2Max * plot_.width(),
            plot_.bottom() - HCO3 / view_.HCO3Max * plot_.height()};
}

QPointF PlaneMapping::ToPlane(QPointF pixel) const {
    return {(pixel.x() - plot_.left()) / plot_.width() * view_.pCO2Max,
            (plot_.bottom() - pixel.y()) / plot_.height() * view_.HCO3Max};
}

std::vector<CompensationLine> CompensationLines(const CompensationFactors& f, PlaneView view) {
    const QPointF normal(kNormalpCO2, kNormalHCO3);
    std::vector<CompensationLine> lines;
    for (const CompensationRule rule : kCompensationRules) {
        CompensationLine line{rule,
                              QString::fromLatin1(RuleName(rule)),
                              Coefficient(rule, f),
                              normal,
                              normal,
                              normal,
                              {},
                              IsMetabolic(rule)};
        const double k = std::max(0.0, static_cast<double>(line.coefficient));
        const double band = BandLimit(rule);
        const auto valueAt = [&](double primary) { return LineValueAt(rule, k, primary); };
        // The primary value where the line leaves the quadrant or the view:
        // a falling line where its expected value reaches zero (a zero
        // expected bicarbonate is the engine's zero divisor), a rising one
        // at the view's edge.
        const bool rising = IsMetabolic(rule) != IsAcidosis(rule);
        double end = 0.0;
        if (IsMetabolic(rule)) {
            if (rising) {
                end = view.HCO3Max;
                if (k > 0.0) end = std::min(end, LinePrimaryAt(rule, k, view.pCO2Max));
            } else {
                end = k > 0.0 ? std::max(0.0, LinePrimaryAt(rule, k, 0.0)) : 0.0;
            }
            const double start = kNormalHCO3;
            line.end = QPointF(valueAt(end), end);
            line.band << QPointF(valueAt(start) - band, start)
                      << QPointF(valueAt(start) + band, start) << QPointF(valueAt(end) + band, end)
                      << QPointF(valueAt(end) - band, end);
        } else {
            if (rising) {
                end = view.pCO2Max;
                if (k > 0.0) end = std::min(end, LinePrimaryAt(rule, k, view.HCO3Max));
            } else {
                end = k > 0.0 ? std::max(0.0, LinePrimaryAt(rule, k, 0.0)) : 0.0;
            }
            const double start = kNormalpCO2;
            line.end = QPointF(end, valueAt(end));
            line.band << QPointF(start, valueAt(start) - band) << QPointF(end, valueAt(end) - band)
                      << QPointF(end, valueAt(end) + band) << QPointF(start, valueAt(start) + band);
        }
        line.farEnd = FarEnd(normal, line.end, view);
        lines.push_back(line);
    }
    return lines;
}

std::optional<ExpectedPoints> ExpectedPointsOf(const BloodGasStatus& status,
                                               const CompensationFactors& factors) {
    const StatusWorking working = WorkOutStatus(status, factors);
    if (working.branch == Direction::None) return std::nullopt;
    return ExpectedPoints{QPointF(working.expectedpCO2, status.HCO3),
                          QPointF(status.pCO2, working.expectedHCO3)};
}

std::vector<Isopleth> Isopleths(PlaneView view) {
    std::vector<Isopleth> lines;
    for (int hundredths = 690; hundredths <= 780; hundredths += 10) {
        const double slope = 24.1 / HFromPH(hundredths / 100.0);  // HCO3 per mmHg
        QPointF end(view.pCO2Max, slope * view.pCO2Max);
        if (end.y() > view.HCO3Max) end = QPointF(view.HCO3Max / slope, view.HCO3Max);
        lines.push_back({hundredths, end});
    }
    return lines;
}

QRectF AcidBaseMapPainter::PlotRect(QSizeF size) {
    const double width = std::max(40.0, size.width() - kLeft - kRight);
    const double height = std::max(40.0, size.height() - kTop - kAxisBelow - kLegendHeight);
    return {kLeft, kTop, width, height};
}

PlaneView AcidBaseMapPainter::ViewOf(const MapScene& scene) {
    return scene.status ? ViewFor(scene.status->pCO2, scene.status->HCO3) : PlaneView{};
}

PlaneMapping AcidBaseMapPainter::MappingFor(const MapScene& scene, QSizeF size) {
    return {ViewOf(scene), PlotRect(size)};
}

void AcidBaseMapPainter::Paint(QPainter& p, QSizeF size, const MapScene& scene) {
    const PlaneMapping map = MappingFor(scene, size);
    const PlaneView view = map.View();
    const std::vector<CompensationLine> lines = CompensationLines(scene.factors, view);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(QPointF(0, 0), size), kBackground);

    p.setFont(PixelFont(13, true));
    p.setPen(kText);
    DrawLabel(p, QRectF(kLeft, 4, size.width() - kLeft - kRight, 18), Qt::AlignLeft | Qt::AlignTop,
              scene.title);

    PaintGrid(p, map);
    PaintIsopleths(p, map, Isopleths(view));
    PaintCompensation(p, map, lines);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(map.Plot());
    PaintNormalPoint(p, map);
    if (scene.status && scene.consistent) {
        if (const auto expected = ExpectedPointsOf(*scene.status, scene.factors))
            PaintExpectedPoints(p, map, *scene.status, *expected);
    }
    if (scene.status) PaintStatus(p, map, *scene.status, scene.consistent);
    PaintLegend(p, size, map, lines);
    p.restore();
}

QByteArray AcidBaseMapPainter::Svg(QSize size, const MapScene& scene, const QString& title,
                                   const QString& description) {
    return SvgDocument(size, title, description,
                       [&](QPainter& p, QSizeF at) { Paint(p, at, scene); });
}

}  // namespace tolvane
