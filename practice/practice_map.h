// SPDX-License-Identifier: GPL-3.0-or-later
// A practice case on a small acid-base map, drawn by the map's own painter,
// with the expected values of the number steps marked: the program's as a
// ring, the student's as a cross, so that they differ in shape as well as
// colour.
#pragma once

#include <utility>
#include <vector>

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine/practice_steps.h"
#include "engine/state.h"
#include "map/acid_base_map_painter.h"
#include "plane/plane_picture.h"

namespace tolvane {

struct PracticeMapMark {
    QPointF plane;  // (pCO2, [HCO3])
    bool student = false;
    QString label;  // "acute", "chronic" or empty
};

// The marks of a finished case, and for each number step on the plane a
// line that gives the program's value and the student's.
struct PracticeCaseMarks {
    std::vector<PracticeMapMark> marks;
    QStringList told;
};

// `numbers` are the student's numbers of the case, by step, in the rules'
// units; a step without one was shown. The lines give both numbers in the
// units the step is asked in.
PracticeCaseMarks MarkCase(const std::vector<PracticeStepKey>& steps, const BloodGasStatus& status,
                           const std::vector<std::pair<PracticeStep, double>>& numbers,
                           PressureUnits units = PressureUnits::MmHg);

// The small map laid out: the plane's picture with the marks' words placed
// clear of its texts and marks, and the place of each mark, in order.
struct PracticeMapLayout {
    plane::Picture picture;
    std::vector<plane::Rect> marks;
};
PracticeMapLayout LayOutPracticeMap(QPainter& painter, QSizeF size, const MapScene& scene,
                                    const std::vector<PracticeMapMark>& marks);

class PracticeMap final : public QWidget {
    Q_OBJECT
public:
    explicit PracticeMap(QWidget* parent);

    void SetCase(const MapScene& scene, std::vector<PracticeMapMark> marks);
    const MapScene& Scene() const { return scene_; }
    const std::vector<PracticeMapMark>& Marks() const { return marks_; }

    QSize sizeHint() const override { return {380, 340}; }
    QSize minimumSizeHint() const override { return {300, 190}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MapScene scene_;
    std::vector<PracticeMapMark> marks_;
};

}  // namespace tolvane
