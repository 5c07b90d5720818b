// SPDX-License-Identifier: GPL-3.0-or-later
// A practice case on a small acid-base map, drawn by the map's own painter,
// with the expected values of the number steps marked: the program's as a
// ring, the student's as a cross, so that they differ in shape as well as
// colour.
#pragma once

#include <vector>

#include <QPointF>
#include <QString>
#include <QWidget>

#include "map/acid_base_map_painter.h"

namespace tolvane {

struct PracticeMapMark {
    QPointF plane;  // (pCO2, [HCO3])
    bool student = false;
    QString label;  // "acute", "chronic" or empty
};

class PracticeMap final : public QWidget {
    Q_OBJECT
public:
    explicit PracticeMap(QWidget* parent);

    void SetCase(const MapScene& scene, std::vector<PracticeMapMark> marks);
    const MapScene& Scene() const { return scene_; }
    const std::vector<PracticeMapMark>& Marks() const { return marks_; }

    QSize sizeHint() const override { return {380, 340}; }
    QSize minimumSizeHint() const override { return {300, 270}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MapScene scene_;
    std::vector<PracticeMapMark> marks_;
};

}  // namespace tolvane
