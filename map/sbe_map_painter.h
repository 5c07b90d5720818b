// SPDX-License-Identifier: GPL-3.0-or-later
// The base-excess view of the acid-base plane as a picture: pCO2 (mmHg)
// across and the standard base excess (mmol/L) up, as the plane's layout
// describes it, drawn with the window toolkit.
#pragma once

#include <optional>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "engine/copenhagen.h"
#include "engine/state.h"
#include "plane/plane_geometry.h"
#include "plane/plane_lines.h"
#include "plane/sbe_picture.h"

class QPainter;

namespace tolvane {

// The plane's own names, where the windows and their tests meet them.
using plane::BicarbonateRuleOf;
using plane::SbeRuleLine;
using plane::SbeRuleLines;
using plane::SbeView;
using plane::SbeViewFor;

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
    static plane::PlaneMapping MappingFor(const SbeScene& scene, QSizeF size);
    // Where the scene's status is drawn, in plane units: its pCO2 and the
    // engine's SBE of it.
    static std::optional<QPointF> PointOf(const SbeScene& scene);
    static plane::SbeScene PlaneScene(const SbeScene& scene);

    static void Paint(QPainter& painter, QSizeF size, const SbeScene& scene);
    static QByteArray Svg(QSize size, const SbeScene& scene, const QString& title,
                          const QString& description);
};

}  // namespace tolvane
