// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/sbe_map_painter.h"

#include <QPainter>

#include "map/picture_painter.h"
#include "map/plane_drawing.h"

namespace tolvane {

plane::SbeScene SbeMapPainter::PlaneScene(const SbeScene& scene) {
    return {scene.coefficients, scene.status, scene.consistent, scene.title.toStdString()};
}

QRectF SbeMapPainter::PlotRect(QSizeF size) {
    return ToQt(plane::SbePlotRect(PlaneScene(SbeScene{}), FromQt(size), FontMeasure()));
}

std::optional<QPointF> SbeMapPainter::PointOf(const SbeScene& scene) {
    const std::optional<plane::Point> point = plane::PointOf(PlaneScene(scene));
    if (!point) return std::nullopt;
    return ToQt(*point);
}

SbeView SbeMapPainter::ViewOf(const SbeScene& scene) { return plane::ViewOf(PlaneScene(scene)); }

plane::PlaneMapping SbeMapPainter::MappingFor(const SbeScene& scene, QSizeF size) {
    return plane::MappingFor(PlaneScene(scene), FromQt(size), FontMeasure());
}

void SbeMapPainter::Paint(QPainter& p, QSizeF size, const SbeScene& scene) {
    DrawPicture(p, plane::DescribeSbePlane(PlaneScene(scene), FromQt(size), MeasureWith(p)));
}

QByteArray SbeMapPainter::Svg(QSize size, const SbeScene& scene, const QString& title,
                              const QString& description) {
    return plane_drawing::SvgDocument(size, title, description,
                                      [&](QPainter& p, QSizeF at) { Paint(p, at, scene); });
}

}  // namespace tolvane
