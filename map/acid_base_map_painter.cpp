// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/acid_base_map_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "engine/compensation.h"
#include "engine/formats.h"
#include "engine/normal_point.h"
#include "engine/working.h"
#include "map/plane_drawing.h"

namespace tolvane {

namespace {

using namespace plane_drawing;

const QColor kIsopleth(0xb0, 0xb0, 0xb0);
const QColor kNormalIsopleth(0x70, 0x70, 0x70);
const QColor kTrail(0x80, 0x80, 0x80);

// Each rule's colour. Chosen so that every pair stays apart under simulated
// protanopia and deuteranopia as well as in full colour; the two lines that
// run side by side below the normal point (metabolic acidosis and chronic
// respiratory alkalosis) are the green and the wine, far apart in all three.
struct RuleLook {
    CompensationRule rule;
    QColor colour;
    const char* label;  // at the line's end
};

const std::array<RuleLook, 6> kRules = {{
    {CompensationRule::MetabolicAcidosis, QColor(0x11, 0x77, 0x33), "metabolic acidosis"},
    {CompensationRule::MetabolicAlkalosis, QColor(0xee, 0x33, 0x77), "metabolic alkalosis"},
    {CompensationRule::AcuteRespiratoryAcidosis, QColor(0x00, 0x77, 0xbb), "acute resp. acidosis"},
    {CompensationRule::ChronicRespiratoryAcidosis, QColor(0x33, 0x22, 0x88),
     "chronic resp. acidosis"},
    {CompensationRule::AcuteRespiratoryAlkalosis, QColor(0x99, 0x77, 0x00),
     "acute resp. alkalosis"},
    {CompensationRule::ChronicRespiratoryAlkalosis, QColor(0x88, 0x22, 0x55),
     "chronic resp. alkalosis"},
}};

const RuleLook& LookOf(CompensationRule rule) {
    for (const RuleLook& look : kRules)
        if (look.rule == rule) return look;
    return kRules[0];
}

// Sizes of a picture, in pixels, at its text scale.
struct Metrics {
    double scale;
    double left, right, top, axisBelow, legendRow, legendHeight;
    int Px(double pixels) const { return static_cast<int>(std::lround(pixels * scale)); }
    double D(double pixels) const { return pixels * scale; }
};

Metrics MetricsFor(QSizeF size) {
    const double s = AcidBaseMapPainter::TextScale(size);
    Metrics m{s, 58 * s, 30 * s, 44 * s, 44 * s, 18 * s, 0};
    m.legendHeight = 26 * s + 6 * m.legendRow;
    return m;
}

// The picture's fonts, made once for each size: every repaint asks for the
// same few.
// The colour mixed with the white ground, opaque: far quicker to draw than
// the same colour see-through, and as light on the plane.
QColor Lighter(const QColor& colour, double share = 0.45) {
    const auto mix = [share](int c) {
        return static_cast<int>(std::lround(255 - (255 - c) * share));
    };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// A rule's pen: dashed for an acute rule, solid otherwise.
QPen RulePen(CompensationRule rule, const QColor& colour, double width) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap);
    if (IsDashed(rule)) pen.setDashPattern({3.0, 2.0});
    return pen;
}

QString Coefficient(float value) { return QString::fromStdString(FormatGeneral(value)); }

// The part of a segment of the plane inside the view (Liang and Barsky);
// nothing when it misses the view.
std::optional<QLineF> InView(QPointF a, QPointF b, PlaneView view) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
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
    if (!cut(-dx, a.x() - view.pCO2Min) || !cut(dx, view.pCO2Max - a.x()) ||
        !cut(-dy, a.y() - view.HCO3Min) || !cut(dy, view.HCO3Max - a.y()))
        return std::nullopt;
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

// The polygon cut to a rectangle (Sutherland and Hodgman): far cheaper
// than the general intersection of paths, and exact for a rectangle.
QPolygonF CutToRect(const QPolygonF& polygon, const QRectF& rect) {
    if (rect.contains(polygon.boundingRect())) return polygon;
    QPolygonF out = polygon;
    const auto cutBy = [&](auto inside, auto cross) {
        const QPolygonF in = out;
        out.clear();
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF a = in[i];
            const QPointF b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out << a;
                if (!inside(b)) out << cross(a, b);
            } else if (inside(b)) {
                out << cross(a, b);
            }
        }
    };
    const auto atX = [](double x) {
        return [x](QPointF a, QPointF b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    const auto atY = [](double y) {
        return [y](QPointF a, QPointF b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    cutBy([&](QPointF q) { return q.x() >= rect.left(); }, atX(rect.left()));
    cutBy([&](QPointF q) { return q.x() <= rect.right(); }, atX(rect.right()));
    cutBy([&](QPointF q) { return q.y() >= rect.top(); }, atY(rect.top()));
    cutBy([&](QPointF q) { return q.y() <= rect.bottom(); }, atY(rect.bottom()));
    return out;
}

void PaintGrid(QPainter& p, const PlaneMapping& map, const Metrics& m) {
    const QRectF plot = map.Plot();
    const PlaneView view = map.View();
    p.setFont(PixelFont(m.Px(11)));
    p.setPen(HairPen(kGrid));
    const double xStep = TickStep(view.pCO2Max - view.pCO2Min);
    const double yStep = TickStep(view.HCO3Max - view.HCO3Min);
    const double xFirst = std::ceil(view.pCO2Min / xStep - 1e-9) * xStep;
    const double yFirst = std::ceil(view.HCO3Min / yStep - 1e-9) * yStep;
    for (double v = xFirst; v < view.pCO2Max - 1e-9; v += xStep) {
        if (v <= view.pCO2Min + 1e-9) continue;
        const double x = map.ToPixel(v, view.HCO3Min).x();
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (double v = yFirst; v < view.HCO3Max - 1e-9; v += yStep) {
        if (v <= view.HCO3Min + 1e-9) continue;
        const double y = map.ToPixel(view.pCO2Min, v).y();
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(kFrame);
    for (double v = xFirst; v <= view.pCO2Max + 1e-9; v += xStep) {
        const double x = map.ToPixel(v, view.HCO3Min).x();
        DrawLabel(p, QRectF(x - m.D(30), plot.bottom() + m.D(3), m.D(60), m.D(14)),
                  Qt::AlignHCenter | Qt::AlignTop, AxisNumber(v));
    }
    for (double v = yFirst; v <= view.HCO3Max + 1e-9; v += yStep) {
        const double y = map.ToPixel(view.pCO2Min, v).y();
        DrawLabel(p, QRectF(plot.left() - m.D(46), y - m.D(7), m.D(40), m.D(14)),
                  Qt::AlignRight | Qt::AlignVCenter, AxisNumber(v));
    }
    p.setFont(PixelFont(m.Px(12)));
    p.setPen(kText);
    DrawLabel(p, QRectF(plot.left(), plot.bottom() + m.D(20), plot.width(), m.D(18)),
              Qt::AlignCenter, QStringLiteral("pCO2 (mmHg)"));
    p.save();
    p.translate(m.D(14), plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -m.D(9), plot.height(), m.D(18)), Qt::AlignCenter,
               QStringLiteral("[HCO3] (mmol/L)"));
    p.restore();
}

void PaintIsopleths(QPainter& p, const PlaneMapping& map, const std::vector<Isopleth>& lines,
                    const Metrics& m) {
    const QRectF plot = map.Plot();
    const PlaneView view = map.View();
    // On a screen of twice the density or more, one device pixel is too
    // fine for smoothing the hairlines to show, and it would cost a quarter
    // of the picture.
    p.save();
    const QPaintDevice* device = p.device();
    if (device != nullptr && device->devicePixelRatio() >= 2)
        p.setRenderHint(QPainter::Antialiasing, false);
    std::vector<std::pair<const Isopleth*, QLineF>> shown;
    for (const Isopleth& line : lines) {
        const auto visible = InView(QPointF(0, 0), line.end, view);
        if (!visible) continue;
        shown.emplace_back(&line, *visible);
        const bool normal = line.pHHundredths == 740;
        const QPen pen = normal ? QPen(kNormalIsopleth, m.D(1.6), Qt::DashLine, Qt::FlatCap)
                                : HairPen(kIsopleth, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(map.ToPixel(visible->p1()), map.ToPixel(visible->p2()));
    }
    p.restore();
    // The labels stand just outside the frame where each line leaves it;
    // one that would touch the previous label on its edge is left out.
    p.setPen(QColor(0x55, 0x55, 0x55));
    double lastTop = -1e9;
    double lastRight = -1e9;
    for (const auto& [line, visible] : shown) {
        const bool normal = line->pHHundredths == 740;
        p.setFont(PixelFont(m.Px(10), normal));
        const QString text = QString::number(line->pHHundredths / 100.0, 'f', normal ? 2 : 1);
        const QPointF end = map.ToPixel(visible.p2());
        if (visible.p2().y() >= view.HCO3Max - 1e-9) {
            if (std::abs(end.x() - lastTop) < m.D(22)) continue;
            lastTop = end.x();
            DrawLabel(p, QRectF(end.x() - m.D(20), plot.top() - m.D(15), m.D(40), m.D(13)),
                      Qt::AlignHCenter | Qt::AlignBottom, text);
        } else {
            if (std::abs(end.y() - lastRight) < m.D(12)) continue;
            lastRight = end.y();
            DrawLabel(p, QRectF(plot.right() + m.D(2), end.y() - m.D(6), m.right, m.D(12)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

// Lines that run the same way from the normal point lie on one another.
bool Coincide(const CompensationLine& a, const CompensationLine& b) {
    const QPointF da = a.end - a.start;
    const QPointF db = b.end - b.start;
    const double la = std::hypot(da.x(), da.y());
    const double lb = std::hypot(db.x(), db.y());
    if (la == 0.0 || lb == 0.0) return false;
    const double cross = (da.x() * db.y() - da.y() * db.x()) / (la * lb);
    const double dot = da.x() * db.x() + da.y() * db.y();
    return std::abs(cross) < 1e-9 && dot > 0.0;
}

void PaintCompensation(QPainter& p, const PlaneMapping& map,
                       const std::vector<CompensationLine>& lines, const Metrics& m) {
    // Each band is cut to the plot itself rather than by a clip region,
    // which an SVG picture would not keep.
    const QRectF plot = map.Plot();
    const PlaneView view = map.View();
    p.save();
    p.setPen(Qt::NoPen);
    // The faint bands need no smoothing of their edges, which costs more
    // than the rest of the picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const CompensationLine& line : lines) {
        QColor fill = RuleColour(line.rule);
        fill.setAlpha(38);
        p.setBrush(fill);
        QPolygonF band;
        for (const QPointF& corner : line.band) band << map.ToPixel(corner);
        p.drawPolygon(CutToRect(band, plot));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    const auto draw = [&](QPointF from, QPointF to, const QPen& pen) {
        if (const auto visible = InView(from, to, view)) {
            p.setPen(pen);
            p.drawLine(map.ToPixel(visible->p1()), map.ToPixel(visible->p2()));
        }
    };
    // Beyond the normal point lighter and thinner, so that the side a line
    // belongs to stays plain.
    for (const CompensationLine& line : lines) {
        if (line.farEnd == line.start) continue;
        draw(line.start, line.farEnd, RulePen(line.rule, Lighter(RuleColour(line.rule)), m.D(1.5)));
    }
    // Solid lines first, so that a dashed acute line on a chronic one shows
    // both colours in turn.
    for (const bool dashed : {false, true}) {
        for (const CompensationLine& line : lines) {
            if (IsDashed(line.rule) != dashed) continue;
            draw(line.start, line.end, RulePen(line.rule, RuleColour(line.rule), m.D(2.5)));
        }
    }
}

// Each line's name where it leaves the view, clear of the boxes in
// `placed` (the status's label); lines that lie on one another share one
// label that says so.
void PaintLineLabels(QPainter& p, const PlaneMapping& map,
                     const std::vector<CompensationLine>& lines, std::vector<QRectF> placed,
                     const Metrics& m) {
    const QRectF plot = map.Plot();
    const PlaneView view = map.View();
    p.save();
    p.setFont(PixelFont(m.Px(10), true));
    std::vector<bool> done(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (done[i]) continue;
        const CompensationLine& line = lines[i];
        const auto visible = InView(line.start, line.end, view);
        if (!visible || visible->length() == 0.0) continue;
        QString text = QString::fromLatin1(LookOf(line.rule).label);
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!done[j] && Coincide(line, lines[j])) {
                done[j] = true;
                text += QStringLiteral(" = ") + QString::fromLatin1(LookOf(lines[j].rule).label);
            }
        }
        const QPointF end = map.ToPixel(visible->p2());
        const QSizeF size = DrawLabel(p, {}, 0, text, true) + QSizeF(m.D(6), m.D(2));
        QRectF box(QPointF(0, 0), size);
        if (end.x() > plot.center().x())
            box.moveRight(end.x() - m.D(4));
        else
            box.moveLeft(end.x() + m.D(4));
        if (end.y() < plot.center().y())
            box.moveTop(end.y() + m.D(2));
        else
            box.moveBottom(end.y() - m.D(2));
        box.moveLeft(std::clamp(box.left(), plot.left() + 1, plot.right() - box.width() - 1));
        box.moveTop(std::clamp(box.top(), plot.top() + 1, plot.bottom() - box.height() - 1));
        // Clear of the labels already placed, toward the plot's middle.
        const double step = box.top() < plot.center().y() ? box.height() : -box.height();
        for (int tries = 0; tries < 6; ++tries) {
            const bool overlaps = std::any_of(placed.begin(), placed.end(),
                                              [&](const QRectF& r) { return r.intersects(box); });
            if (!overlaps) break;
            box.translate(0, step);
        }
        placed.push_back(box);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawRect(box);
        p.setPen(RuleColour(line.rule));
        DrawLabel(p, box, Qt::AlignCenter, text);
    }
    p.restore();
}

// The cases shown before, oldest faintest, joined in their order.
void PaintTrail(QPainter& p, const PlaneMapping& map, const std::vector<QPointF>& trail,
                const BloodGasStatus& status, const Metrics& m) {
    if (trail.empty()) return;
    const QRectF plot = map.Plot();
    p.save();
    std::vector<QPointF> points = trail;
    points.emplace_back(status.pCO2, status.HCO3);
    p.setPen(HairPen(kTrail, Qt::DotLine));
    // Each step cut to the view, as the lines are.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (const auto visible = InView(points[i], points[i + 1], map.View()))
            p.drawLine(map.ToPixel(visible->p1()), map.ToPixel(visible->p2()));
    }
    for (std::size_t i = 0; i < trail.size(); ++i) {
        const QPointF at = map.ToPixel(trail[i]);
        if (!plot.contains(at)) continue;
        QColor fill = kTrail;
        fill.setAlpha(static_cast<int>(70 + 150 * (i + 1) / trail.size()));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(at, m.D(3.5), m.D(3.5));
    }
    p.restore();
}

// The two hypotheses' expected points: hollow squares marked M and R,
// joined to the status by thin lines, so that the comparison the engine
// made can be seen.
void PaintExpectedPoints(QPainter& p, const PlaneMapping& map, const BloodGasStatus& status,
                         const ExpectedPoints& expected, const Metrics& m) {
    const QRectF plot = map.Plot();
    const QPointF at = map.ToPixel(status.pCO2, status.HCO3);
    p.save();
    p.setFont(PixelFont(m.Px(11), true));
    for (const auto& [plane, letter] : {std::pair{expected.metabolic, QStringLiteral("M")},
                                        std::pair{expected.respiratory, QStringLiteral("R")}}) {
        const QPointF pixel = map.ToPixel(plane);
        if (!plot.contains(pixel)) continue;
        p.setPen(HairPen(kText, Qt::DotLine));
        p.drawLine(at, pixel);
        p.setPen(QPen(kText, m.D(1.5)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(pixel - QPointF(m.D(4), m.D(4)), QSizeF(m.D(8), m.D(8))));
        p.setBrush(Qt::NoBrush);
        DrawLabel(p, QRectF(pixel.x() + m.D(6), pixel.y() - m.D(16), m.D(14), m.D(14)),
                  Qt::AlignLeft | Qt::AlignBottom, letter);
    }
    p.restore();
}

void PaintNormalPoint(QPainter& p, const PlaneMapping& map, const Metrics& m) {
    const QPointF normal = map.ToPixel(kNormalpCO2, kNormalHCO3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(normal, m.D(3.5), m.D(3.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(kText);
    p.setFont(PixelFont(m.Px(10)));
    const QString text = QStringLiteral("normal 40 / 24");
    const QSizeF size = DrawLabel(p, {}, 0, text, true) + QSizeF(m.D(4), m.D(2));
    const QRectF box(normal.x() - m.D(6) - size.width(), normal.y() - m.D(6) - size.height(),
                     size.width(), size.height());
    // On a white ground: the bands meet here.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(box);
    p.setPen(kText);
    DrawLabel(p, box, Qt::AlignCenter, text);
}

// The status's place in the plot, kept in sight; a status outside the view
// cannot happen with ViewFor or the zoom.
QPointF StatusPixel(const PlaneMapping& map, const BloodGasStatus& status) {
    const QRectF plot = map.Plot();
    QPointF at = map.ToPixel(status.pCO2, status.HCO3);
    at.setX(std::clamp(at.x(), plot.left(), plot.right()));
    at.setY(std::clamp(at.y(), plot.top(), plot.bottom()));
    return at;
}

QString StatusText(const BloodGasStatus& status, bool consistent) {
    const std::string values = FormatMapValue(status.pCO2) + " / " + FormatMapValue(status.HCO3);
    return QString::fromStdString(consistent ? values + ", pH " + FormatPattern(status.pH, "#.##")
                                             : values + ": inconsistent with pH " +
                                                   FormatPattern(status.pH, "#.##"));
}

// Where the status's label goes: above right of the point, else left or below.
QRectF StatusLabelBox(const PlaneMapping& map, const BloodGasStatus& status, bool consistent,
                      const Metrics& m) {
    const QRectF plot = map.Plot();
    const QPointF at = StatusPixel(map, status);
    const QFont font = PixelFont(m.Px(12), true);
    const double width =
        QFontMetricsF(font).horizontalAdvance(StatusText(status, consistent)) + m.D(8);
    QRectF box(at.x() + m.D(12), at.y() - m.D(26), width, m.D(18));
    if (box.right() > plot.right()) box.moveRight(at.x() - m.D(12));
    if (box.top() < plot.top()) box.moveTop(at.y() + m.D(8));
    return box;
}

void PaintStatus(QPainter& p, const PlaneMapping& map, const BloodGasStatus& status,
                 bool consistent, const Metrics& m) {
    const QPointF at = StatusPixel(map, status);
    const QColor ink = consistent ? kPoint : kText;
    if (consistent) {
        p.setPen(QPen(Qt::white, m.D(2)));
        p.setBrush(kPoint);
        p.drawEllipse(at, m.D(6), m.D(6));
    } else {
        // Hollow and dashed: a place for pCO2 and [HCO3], not a case.
        p.setPen(QPen(kText, m.D(1.5), Qt::DashLine));
        p.setBrush(Qt::white);
        p.drawEllipse(at, m.D(6), m.D(6));
    }
    p.setPen(QPen(ink, m.D(1.5)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, m.D(9), m.D(9));

    const QString text = StatusText(status, consistent);
    p.setFont(PixelFont(m.Px(12), true));
    const QRectF box = StatusLabelBox(map, status, consistent, m);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(box, m.D(3), m.D(3));
    p.setBrush(Qt::NoBrush);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

void PaintLegend(QPainter& p, QSizeF size, const PlaneMapping& map,
                 const std::vector<CompensationLine>& lines, const Metrics& m) {
    const QRectF plot = map.Plot();
    const double top = plot.bottom() + m.axisBelow;
    const double columnWidth = std::max(m.D(200), (size.width() - m.left - m.right) / 2.0);
    p.setFont(PixelFont(m.Px(11), true));
    p.setPen(kText);
    DrawLabel(p, QRectF(m.left, top, size.width() - m.left, m.D(16)),
              Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Expected compensation from the normal point, with its coefficient"));
    p.setFont(PixelFont(m.Px(11)));
    // The six lines in two columns, then the pH lines, the bands and the
    // marks, one row each.
    const auto entry = [&](int row, int column, const QPen& pen, const QColor& fill,
                           const QString& text) {
        const double x = m.left + column * columnWidth;
        const double y = top + m.D(26) + row * m.legendRow;
        if (fill.isValid()) p.fillRect(QRectF(x, y - m.D(5), m.D(24), m.D(10)), fill);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + m.D(24), y));
        p.setPen(kText);
        DrawLabel(p, QRectF(x + m.D(30), y - m.D(8), columnWidth - m.D(34), m.D(16)),
                  Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    // The square mark of an expected point, in place of a line.
    const auto mark = [&](int row) {
        const double y = top + m.D(26) + row * m.legendRow;
        p.setPen(QPen(kText, m.D(1.5)));
        p.drawRect(QRectF(m.left + m.D(8), y - m.D(4), m.D(8), m.D(8)));
        p.setPen(kText);
        DrawLabel(p, QRectF(m.left + m.D(30), y - m.D(8), size.width() - m.left, m.D(16)),
                  Qt::AlignLeft | Qt::AlignVCenter,
                  QStringLiteral("M, R: the points that the metabolic and the respiratory "
                                 "reading expect"));
    };
    int index = 0;
    for (const CompensationLine& line : lines) {
        QColor fill = RuleColour(line.rule);
        fill.setAlpha(38);
        entry(index / 2, index % 2, RulePen(line.rule, RuleColour(line.rule), m.D(2.5)), fill,
              QStringLiteral("%1 (%2)").arg(line.name, Coefficient(line.coefficient)));
        ++index;
    }
    entry(3, 0, HairPen(kIsopleth, Qt::DashLine), QColor(),
          QStringLiteral("Equal pH: [HCO3] = 24.1 x pCO2 / [H+]"));
    entry(3, 1, QPen(Lighter(kText), m.D(1.5)), QColor(),
          QStringLiteral("Fainter: the line beyond the normal point"));
    entry(4, 0, Qt::NoPen, QColor(0x80, 0x80, 0x80, 50),
          QStringLiteral("Band: no mixed disorder, within 3 mmHg or 2 mmol/L of its line"));
    mark(5);
}

// Where the line from `near` through the normal point, continued beyond
// it, leaves the view; the normal point itself when the line has no length.
QPointF FarEnd(QPointF normal, QPointF near, PlaneView view) {
    const QPointF direction = normal - near;
    double reach = std::numeric_limits<double>::infinity();
    if (direction.x() > 0) reach = std::min(reach, (view.pCO2Max - normal.x()) / direction.x());
    if (direction.x() < 0) reach = std::min(reach, (view.pCO2Min - normal.x()) / direction.x());
    if (direction.y() > 0) reach = std::min(reach, (view.HCO3Max - normal.y()) / direction.y());
    if (direction.y() < 0) reach = std::min(reach, (view.HCO3Min - normal.y()) / direction.y());
    if (!std::isfinite(reach)) return normal;
    return normal + direction * reach;
}

}  // namespace

PlaneView ViewFor(float pCO2, float HCO3) {
    return {plane_drawing::LadderFor(pCO2, 100.0), plane_drawing::LadderFor(HCO3, 50.0)};
}

QPointF PlaneMapping::ToPixel(double pCO2, double HCO3) const {
    const double across = view_.pCO2Max - view_.pCO2Min;
    const double up = view_.HCO3Max - view_.HCO3Min;
    return {plot_.left() + (pCO2 - view_.pCO2Min) / across * plot_.width(),
            plot_.bottom() - (HCO3 - view_.HCO3Min) / up * plot_.height()};
}

QPointF PlaneMapping::ToPlane(QPointF pixel) const {
    const double across = view_.pCO2Max - view_.pCO2Min;
    const double up = view_.HCO3Max - view_.HCO3Min;
    return {view_.pCO2Min + (pixel.x() - plot_.left()) / plot_.width() * across,
            view_.HCO3Min + (plot_.bottom() - pixel.y()) / plot_.height() * up};
}

PlaneView ZoomView() { return {55, 32, 25, 16}; }

QColor RuleColour(CompensationRule rule) { return LookOf(rule).colour; }

bool IsDashed(CompensationRule rule) { return !IsMetabolic(rule) && !IsChronic(rule); }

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

double AcidBaseMapPainter::TextScale(QSizeF size) {
    return std::clamp(std::min(size.width() / 600.0, size.height() / 440.0), 1.0, 3.0);
}

QRectF AcidBaseMapPainter::PlotRect(QSizeF size, bool legend) {
    const Metrics m = MetricsFor(size);
    const double width = std::max(40.0, size.width() - m.left - m.right);
    const double below = m.axisBelow + (legend ? m.legendHeight : 0.0);
    const double height = std::max(40.0, size.height() - m.top - below);
    return {m.left, m.top, width, height};
}

PlaneView AcidBaseMapPainter::ViewOf(const MapScene& scene) {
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

PlaneMapping AcidBaseMapPainter::MappingFor(const MapScene& scene, QSizeF size) {
    return {ViewOf(scene), PlotRect(size, scene.legend)};
}

void AcidBaseMapPainter::Paint(QPainter& p, QSizeF size, const MapScene& scene) {
    const Metrics m = MetricsFor(size);
    const PlaneMapping map = MappingFor(scene, size);
    const PlaneView view = map.View();
    const std::vector<CompensationLine> lines = CompensationLines(scene.factors, view);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(QPointF(0, 0), size), kBackground);

    p.setFont(PixelFont(m.Px(13), true));
    p.setPen(kText);
    const bool zoomed = view == ZoomView();
    DrawLabel(p, QRectF(m.left, m.D(4), size.width() - m.left - m.right, m.D(18)),
              Qt::AlignLeft | Qt::AlignTop,
              zoomed ? scene.title + QStringLiteral(", near the normal point") : scene.title);

    PaintGrid(p, map, m);
    PaintIsopleths(p, map, Isopleths(view), m);
    PaintCompensation(p, map, lines, m);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(map.Plot());
    std::vector<QRectF> taken;
    if (scene.status) {
        taken.push_back(StatusLabelBox(map, *scene.status, scene.consistent, m));
        const QPointF at = StatusPixel(map, *scene.status);
        taken.emplace_back(at - QPointF(m.D(10), m.D(10)), QSizeF(m.D(20), m.D(20)));
    }
    PaintLineLabels(p, map, lines, std::move(taken), m);
    PaintNormalPoint(p, map, m);
    if (scene.status) PaintTrail(p, map, scene.trail, *scene.status, m);
    if (scene.status && scene.consistent) {
        if (const auto expected = ExpectedPointsOf(*scene.status, scene.factors))
            PaintExpectedPoints(p, map, *scene.status, *expected, m);
    }
    if (scene.status) PaintStatus(p, map, *scene.status, scene.consistent, m);
    if (scene.legend) PaintLegend(p, size, map, lines, m);
    p.restore();
}

QByteArray AcidBaseMapPainter::Svg(QSize size, const MapScene& scene, const QString& title,
                                   const QString& description) {
    return SvgDocument(size, title, description,
                       [&](QPainter& p, QSizeF at) { Paint(p, at, scene); });
}

}  // namespace tolvane
