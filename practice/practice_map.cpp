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
                           const std::vector<std::pair<PracticeStep, double>>& numbers,
                           PressureUnits units) {
    PracticeCaseMarks marked;
    for (const PracticeStepKey& key : steps) {
        // The base excess and the gaps are no points of the plane.
        if (!IsPlaneStep(key.step)) continue;
        marked.marks.push_back(
            {PlanePoint(key, status, key.rightNumber), false, MarkLabel(key.step)});
        const PracticeStepKey asked = InPressureUnits(key, units);
        QString yours = QStringLiteral("shown");
        for (const auto& [step, value] : numbers) {
            if (step != key.step) continue;
            marked.marks.push_back({PlanePoint(key, status, value), true, QString()});
            const double typed = asked.unit == key.unit ? value : KPaFromMmHg(value);
            yours = QString::fromStdString(NumberAnswerText(asked, typed));
        }
        marked.told << QString::fromStdString(StepName(key.step) + ": the program's " +
                                              RightAnswerText(asked) + ", yours ") +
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

PracticeMapLayout LayOutPracticeMap(QPainter& painter, QSizeF size, const MapScene& scene,
                                    const std::vector<PracticeMapMark>& marks) {
    const double reach = kMarkRadius + 1;  // the pen's half width beyond the radius
    // The map places the marks' words, clear of its own texts.
    MapScene marked = scene;
    for (const PracticeMapMark& mark : marks)
        marked.answers.push_back({FromQt(mark.plane), mark.label.toStdString(), mark.student});
    marked.answerRadius = reach;
    PracticeMapLayout layout{AcidBaseMapPainter::Describe(painter, size, marked), {}};
    for (const PracticeMapMark& mark : marks) {
        const plane::Point at = layout.picture.mapping.ToPixel(FromQt(mark.plane));
        layout.marks.push_back({at.x - reach, at.y - reach, 2 * reach, 2 * reach});
    }
    return layout;
}

void PracticeMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PracticeMapLayout layout = LayOutPracticeMap(painter, QSizeF(size()), scene_, marks_);
    DrawPicture(painter, layout.picture);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const QPointF at = ToQt(layout.marks[i].Center());
        painter.setPen(QPen(marks_[i].student ? kStudentColour : kProgramColour, 2));
        painter.setBrush(Qt::NoBrush);
        if (marks_[i].student) {
            painter.drawLine(at + QPointF(-kMarkRadius, -kMarkRadius),
                             at + QPointF(kMarkRadius, kMarkRadius));
            painter.drawLine(at + QPointF(-kMarkRadius, kMarkRadius),
                             at + QPointF(kMarkRadius, -kMarkRadius));
        } else {
            painter.drawEllipse(at, kMarkRadius, kMarkRadius);
        }
    }
}

}  // namespace tolvane
