// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_map.h"

#include <utility>

#include <QPainter>
#include <QPen>

#include "map/picture_painter.h"
#include "platform/accessibility.h"

namespace tolvane {

namespace {

constexpr double kMarkRadius = 5.0;
const QColor kProgramColour(0, 128, 0);
const QColor kStudentColour(0, 0, 192);

}  // namespace

PracticeMap::PracticeMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("practiceMap"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    NameControl(this, "Practice case on the acid-base plane");
}

void PracticeMap::SetCase(const MapScene& scene, std::vector<PracticeMapMark> marks) {
    scene_ = scene;
    marks_ = std::move(marks);
    update();
}

void PracticeMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AcidBaseMapPainter::Paint(painter, QSizeF(size()), scene_);
    const PlaneMapping mapping = AcidBaseMapPainter::MappingFor(scene_, QSizeF(size()));
    for (const PracticeMapMark& mark : marks_) {
        const QPointF at = ToQt(mapping.ToPixel(FromQt(mark.plane)));
        const QColor colour = mark.student ? kStudentColour : kProgramColour;
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        if (mark.student) {
            painter.drawLine(at + QPointF(-kMarkRadius, -kMarkRadius),
                             at + QPointF(kMarkRadius, kMarkRadius));
            painter.drawLine(at + QPointF(-kMarkRadius, kMarkRadius),
                             at + QPointF(kMarkRadius, -kMarkRadius));
        } else {
            painter.drawEllipse(at, kMarkRadius, kMarkRadius);
        }
        if (!mark.label.isEmpty())
            painter.drawText(at + QPointF(kMarkRadius + 2, mark.student ? 12 : -4), mark.label);
    }
}

}  // namespace tolvane
