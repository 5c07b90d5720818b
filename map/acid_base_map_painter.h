// SPDX-License-Identifier: GPL-3.0-or-later
// The acid-base plane as a picture: pCO2 (mmHg) across and [HCO3] (mmol/L)
// up, the lines of equal pH from Henderson's relation, the six lines of
// expected compensation from the normal point with the bands within which
// no mixed disorder is found, and the status as a point. One painter serves
// the map window, its copied and saved pictures, the help's figure and the
// benchmark, so that they cannot drift apart.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "engine/compensation.h"
#include "engine/state.h"

class QPainter;

namespace tolvane {

// The part of the plane on show: pCO2 from pCO2Min to pCO2Max, [HCO3] from
// HCO3Min to HCO3Max. The whole views start at 0, so that every line of
// equal pH leaves the corner; the zoom near the normal point does not.
struct PlaneView {
    double pCO2Max = 100.0;
    double HCO3Max = 50.0;
    double pCO2Min = 0.0;
    double HCO3Min = 0.0;
    bool operator==(const PlaneView&) const = default;
};

// The zoom near the normal point, where the six bands meet: pCO2 25 to 55
// mmHg, [HCO3] 16 to 32 mmol/L.
PlaneView ZoomView();

// The smallest view of a fixed ladder (100, 150, 200, 300, 500, 1000, ...
// mmHg; 50, 100, 150, 200, 300, 500, ... mmol/L) that holds the status and
// the normal point with a margin. Within one step the scale stays put.
PlaneView ViewFor(float pCO2, float HCO3);

// Plane values to pixels of a plot rectangle and back. A point of the plane
// is a QPointF of (pCO2, HCO3).
class PlaneMapping {
public:
    PlaneMapping(PlaneView view, QRectF plot) : view_(view), plot_(plot) {}
    QPointF ToPixel(double pCO2, double HCO3) const;
    QPointF ToPixel(QPointF plane) const { return ToPixel(plane.x(), plane.y()); }
    QPointF ToPlane(QPointF pixel) const;
    PlaneView View() const { return view_; }
    QRectF Plot() const { return plot_; }

private:
    PlaneView view_;
    QRectF plot_;
};

// One line of expected compensation, on its own side of the normal point
// only, in plane units, with the band around it: the rule's band limit
// either side, along pCO2 for a metabolic rule (3 mmHg), along [HCO3] for a
// respiratory one (2 mmol/L). The band includes its edges, as the engine's
// limits do.
struct CompensationLine {
    CompensationRule rule;
    QString name;  // "Acute respiratory acidosis"
    float coefficient;
    QPointF start;  // the normal point, (40, 24)
    QPointF end;    // where it leaves the quadrant or the view
    // The same line beyond the normal point, where the engine also measures
    // against it (a respiratory hypothesis of the acidosis rules for a pCO2
    // below 40, say): from the normal point to where it leaves the view.
    // The start when the line has no far side in the view.
    QPointF farEnd;
    QPolygonF band;
    bool metabolic;  // the band runs along pCO2
};

// The six lines for the coefficients within the view.
std::vector<CompensationLine> CompensationLines(const CompensationFactors& factors, PlaneView view);

// A line of equal pH, [HCO3] = 24.1 x pCO2 / [H+], from the origin to where
// it leaves the view.
struct Isopleth {
    int pHHundredths;  // 690 ... 780
    QPointF end;
};
std::vector<Isopleth> Isopleths(PlaneView view);

// The points that the two hypotheses of the engine's branch expect for the
// status: the metabolic one at the expected pCO2 and the status's [HCO3],
// the respiratory one at the status's pCO2 and the expected [HCO3] of the
// acute rule. None where the engine takes no branch.
struct ExpectedPoints {
    QPointF metabolic;
    QPointF respiratory;
};
std::optional<ExpectedPoints> ExpectedPointsOf(const BloodGasStatus& status,
                                               const CompensationFactors& factors);

// The colour of a rule's line, the same in the legend: six colours that
// stay apart for viewers with a red-green colour deficiency as well.
QColor RuleColour(CompensationRule rule);
// Acute rules are drawn dashed, chronic and metabolic ones solid.
bool IsDashed(CompensationRule rule);

// What a picture of the map shows.
struct MapScene {
    CompensationFactors factors;
    std::optional<BloodGasStatus> status;  // none: the plane and its lines only
    // False when the status's pH does not agree with its pCO2 and [HCO3]
    // (while the Input window is open): its point then stands for those two
    // values only, and is drawn as such.
    bool consistent = true;
    QString title = QStringLiteral("[HCO3] against pCO2");
    // Near the normal point, when the status lies there too.
    bool zoomed = false;
    // The cases shown before this one, oldest first, as (pCO2, HCO3).
    std::vector<QPointF> trail;
    // False: the picture without its legend, for a page that gives the
    // legend as text of its own (the help's figure).
    bool legend = true;
};

class AcidBaseMapPainter {
public:
    // The plot rectangle inside a picture of the given size: room for the
    // title and the pH labels above, the axes on the left and below, and
    // the legend under them, all growing with the picture.
    static QRectF PlotRect(QSizeF size, bool legend = true);
    // How much the picture's text and marks are enlarged: 1 up to 600 x 440,
    // then with the picture, up to 3 times.
    static double TextScale(QSizeF size);
    // The view the scene asks for.
    static PlaneView ViewOf(const MapScene& scene);
    static PlaneMapping MappingFor(const MapScene& scene, QSizeF size);

    // Paints the whole picture into (0, 0, size).
    static void Paint(QPainter& painter, QSizeF size, const MapScene& scene);
    // The picture as an SVG document of size x size pixels.
    static QByteArray Svg(QSize size, const MapScene& scene, const QString& title,
                          const QString& description);
};

}  // namespace tolvane
