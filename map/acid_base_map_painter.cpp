// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/acid_base_map_painter.h"

#include <QPainter>

#include "map/picture_painter.h"
#include "map/plane_drawing.h"

namespace tolvane {

QColor RuleColour(CompensationRule rule) { return ToQt(plane::RuleColour(rule)); }

plane::BicarbonateScene AcidBaseMapPainter::PlaneScene(const MapScene& scene) {
    plane::BicarbonateScene out;
    out.factors = scene.factors;
    out.status = scene.status;
    out.consistent = scene.consistent;
    out.title = scene.title.toStdString();
    out.zoomed = scene.zoomed;
    out.trail.reserve(scene.trail.size());
    for (const QPointF& point : scene.trail) out.trail.push_back(FromQt(point));
    out.legend = scene.legend;
    out.answers = scene.answers;
    out.answerRadius = scene.answerRadius;
    return out;
}

double AcidBaseMapPainter::TextScale(QSizeF size) { return plane::TextScale(FromQt(size)); }

QRectF AcidBaseMapPainter::PlotRect(QSizeF size, bool legend) {
    MapScene scene;
    scene.legend = legend;
    return ToQt(plane::BicarbonatePlotRect(PlaneScene(scene), FromQt(size), FontMeasure()));
}

PlaneView AcidBaseMapPainter::ViewOf(const MapScene& scene) {
    return plane::ViewOf(PlaneScene(scene));
}

PlaneMapping AcidBaseMapPainter::MappingFor(const MapScene& scene, QSizeF size) {
    return plane::MappingFor(PlaneScene(scene), FromQt(size), FontMeasure());
}

plane::Picture AcidBaseMapPainter::Describe(QPainter& p, QSizeF size, const MapScene& scene) {
    return plane::DescribeBicarbonatePlane(PlaneScene(scene), FromQt(size), MeasureWith(p));
}

void AcidBaseMapPainter::Paint(QPainter& p, QSizeF size, const MapScene& scene) {
    DrawPicture(p, Describe(p, size, scene));
}

QByteArray AcidBaseMapPainter::Svg(QSize size, const MapScene& scene, const QString& title,
                                   const QString& description) {
    return plane_drawing::SvgDocument(size, title, description,
                                      [&](QPainter& p, QSizeF at) { Paint(p, at, scene); });
}

}  // namespace tolvane
