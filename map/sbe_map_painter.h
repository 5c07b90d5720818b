// SPDX-License-Identifier: GPL-3.0-or-later
// The base-excess view of the acid-base plane as a picture: pCO2 (mmHg)
// across and the standard base excess (mmol/L) up, the normal box of both
// components, the four lines of the Copenhagen rules from the reference
// point with the bands within which the reading finds no second disorder,
// and the status as a point. The lines and the point are the engine's own
// rules and SBE; this file only places and draws them.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "engine/compensation.h"
#include "engine/copenhagen.h"
#include "engine/state.h"

class QPainter;

namespace tolvane {

// The program's rule whose colour and dash a Copenhagen line takes, so that
// a disorder looks the same in both views: a respiratory line takes its
// acidosis rule's look, the side it is drawn on most.
CompensationRule BicarbonateRuleOf(CopenhagenLine line);

// The part of the plane on show: pCO2 from 0 to pCO2Max, SBE from
// -sbeLimit to +sbeLimit, so that SBE 0 is always halfway up.
struct SbeView {
    double pCO2Max = 100.0;
    double sbeLimit = 20.0;
    bool operator==(const SbeView&) const = default;
};

// The smallest view of the ladders (pCO2 as the bicarbonate view's; SBE 20,
// 30, 50, 100, ... either way) that holds the point and the normal box.
SbeView SbeViewFor(float pCO2, double sbe);

// Plane values to pixels of a plot rectangle and back; a point of the plane
// is a QPointF of (pCO2, SBE).
class SbeMapping {
public:
    SbeMapping(SbeView view, QRectF plot) : view_(view), plot_(plot) {}
    QPointF ToPixel(double pCO2, double sbe) const;
    QPointF ToPixel(QPointF plane) const { return ToPixel(plane.x(), plane.y()); }
    QPointF ToPlane(QPointF pixel) const;
    SbeView View() const { return view_; }
    QRectF Plot() const { return plot_; }

private:
    SbeView view_;
    QRectF plot_;
};

// One rule's line in plane units, straight from `from` to `to` through the
// reference point (40, 0) where the rule reads both sides of it, and ending
// where the expectation leaves the view or what bodies do. The band is the
// rule's own either side: along pCO2 for a metabolic rule, along SBE for a
// respiratory one.
struct SbeRuleLine {
    CopenhagenLine line;
    QString name;  // "Chronic respiratory"
    double slope;
    QPointF from;
    QPointF to;
    QPolygonF band;
};

std::vector<SbeRuleLine> SbeRuleLines(const CopenhagenCoefficients& coefficients, SbeView view);

// What a picture of the base-excess view shows.
struct SbeScene {
    CopenhagenCoefficients coefficients;
    std::optional<BloodGasStatus> status;  // none: the plane and its lines only
    // False when the pH does not agree with pCO2 and [HCO3] (while the Input
    // window is open): the SBE of the pH held then describes no real case,
    // and its point is drawn as such.
    bool consistent = true;
    QString title = QStringLiteral("SBE against pCO2");
};

class SbeMapPainter {
public:
    // The plot inside a picture of the given size; the margins grow with
    // the picture, as its text does.
    static QRectF PlotRect(QSizeF size);
    static SbeView ViewOf(const SbeScene& scene);
    static SbeMapping MappingFor(const SbeScene& scene, QSizeF size);
    // Where the scene's status is drawn, in plane units: its pCO2 and the
    // engine's SBE of it.
    static std::optional<QPointF> PointOf(const SbeScene& scene);

    static void Paint(QPainter& painter, QSizeF size, const SbeScene& scene);
    static QByteArray Svg(QSize size, const SbeScene& scene, const QString& title,
                          const QString& description);
};

}  // namespace tolvane
