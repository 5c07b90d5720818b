// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_map.h"

#include <utility>

#include <QPainter>
#include <QPen>

#include "map/picture_painter.h"
#include "platform/widgets/accessibility.h"

namespace tolvane {

namespace {

constexpr double kMarkRadius = 5.0;
const QColor kProgramColour(0, 128, 0);
const QColor kStudentColour(0, 0, 192);

// Where a number step's expected value lies on the plane.
QPointF PlanePoint(const PracticeStepKey& key, const BloodGasStatus& s, double value) {
    if (key.step == PracticeStep::ExpectedpCO2) return {value, static_cast<double>(s.HCO3)};
    return {static_cast<double>(s.pCO2), value};
}

QString MarkLabel(PracticeStep step) {
    if (step == PracticeStep::ExpectedHCO3Acute) return QStringLiteral("acute");
    if (step == PracticeStep::ExpectedHCO3Chronic) return QStringLiteral("chronic");
    return {};
}

}  // namespace

PracticeCaseMarks MarkCase(const std::vector<PracticeStepKey>& steps, const BloodGasStatus& status,
                           const std::vector<std::pair<PracticeStep, double>>& numbers) {
    PracticeCaseMarks marked;
    for (const PracticeStepKey& key : steps) {
        // The base excess and the gaps are no points of the plane.
        if (!IsPlaneStep(key.step)) continue;
        marked.marks.push_back(
            {PlanePoint(key, status, key.rightNumber), false, MarkLabel(key.step)});
        QString yours = QStringLiteral("shown");
        for (const auto& [step, value] : numbers) {
            if (step != key.step) continue;
            marked.marks.push_back({PlanePoint(key, status, value), true, QString()});
            yours = QString::fromStdString(NumberAnswerText(key, value));
        }
        marked.told << QString::fromStdString(StepName(key.step) + ": the program's " +
                                              RightAnswerText(key) + ", yours ") +
                           yours;
    }
    return marked;
}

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
