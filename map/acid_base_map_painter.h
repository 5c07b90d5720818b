// SPDX-License-Identifier: GPL-3.0-or-later
// The acid-base plane as a picture: pCO2 (mmHg) across and [HCO3] (mmol/L)
// up, as the plane's layout describes it, drawn with the window toolkit.
// One painter serves the map window, its copied and saved pictures, the
// help's figure, Practice's map and the benchmark, so that they cannot
// drift apart.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "engine/compensation.h"
#include "engine/state.h"
#include "plane/bicarbonate_picture.h"
#include "plane/plane_geometry.h"
#include "plane/plane_lines.h"

class QPainter;

namespace tolvane {

// The plane's own names, where the windows and their tests meet them.
using plane::CompensationLine;
using plane::CompensationLines;
using plane::ExpectedPoints;
using plane::ExpectedPointsOf;
using plane::IsDashed;
using plane::Isopleth;
using plane::Isopleths;
using plane::PlaneMapping;
using plane::PlaneView;
using plane::ViewFor;
using plane::ZoomView;

// A rule's colour, the same in the legend: six colours that stay apart for
// viewers with a red-green colour deficiency as well.
QColor RuleColour(CompensationRule rule);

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
    // Answers marked over the picture (Practice's), as the plane's layout
    // takes them: its labels keep clear of the marks, and it places each
    // answer's words.
    std::vector<plane::BicarbonateScene::Answer> answers;
    double answerRadius = 0.0;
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
    // The scene as the plane's layout takes it.
    static plane::BicarbonateScene PlaneScene(const MapScene& scene);

    // The picture of (0, 0, size) as the painter's fonts lay it out.
    static plane::Picture Describe(QPainter& painter, QSizeF size, const MapScene& scene);
    // Paints the whole picture into (0, 0, size).
    static void Paint(QPainter& painter, QSizeF size, const MapScene& scene);
    // The picture as an SVG document of size x size pixels.
    static QByteArray Svg(QSize size, const MapScene& scene, const QString& title,
                          const QString& description);
};

}  // namespace tolvane
