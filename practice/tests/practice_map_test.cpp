// SPDX-License-Identifier: GPL-3.0-or-later
// Practice's small map with the program's and the student's marks: no text
// of the map or of the marks covers another, the status, a marker or a
// mark, and each lies inside the picture, at every size the window gives
// it and on screens of one, one and a half and two device pixels a pixel.
#include "practice/practice_map.h"

#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "map/picture_painter.h"
#include "plane/label_placement.h"
#include "plane/testing/crowding_cases.h"

namespace tolvane {
namespace {

TEST(PracticeMapLayout, NoLabelCoversAnotherAMarkOrThePoint) {
    for (const double ratio : {1.0, 1.5, 2.0}) {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        const plane::TextMeasure measure = MeasureWith(painter);
        for (const plane::testing::CrowdingCase& row : plane::testing::CrowdingCases()) {
            if (!row.bicarbonate.status) continue;
            const BloodGasStatus& status = *row.bicarbonate.status;
            MapScene scene;
            scene.status = status;
            scene.title = QStringLiteral("The practice case");
            const double pCO2 = status.pCO2;
            const double HCO3 = status.HCO3;
            // The program's expected values near the point and on it; the
            // student's beside them.
            const std::vector<PracticeMapMark> marks = {
                {{pCO2 + 2, HCO3}, false, QStringLiteral("acute")},
                {{pCO2 + 5, HCO3}, true, QStringLiteral("chronic")},
                {{pCO2, HCO3}, false, QStringLiteral("acute")},
                {{pCO2, HCO3 + 1}, true, QString()},
            };
            for (const QSizeF size : {QSizeF(300, 190), QSizeF(300, 270), QSizeF(380, 340),
                                      QSizeF(520, 440), QSizeF(800, 620), QSizeF(1280, 960)}) {
                SCOPED_TRACE(row.name + " at " + std::to_string(size.width()) + " x " +
                             std::to_string(size.height()) + ", ratio " + std::to_string(ratio));
                const PracticeMapLayout layout = LayOutPracticeMap(painter, size, scene, marks);
                ASSERT_EQ(layout.marks.size(), marks.size());
                std::size_t words = 0;
                for (const plane::Item& item : layout.picture.items)
                    if (const auto* text = std::get_if<plane::TextItem>(&item))
                        words += text->style.role == plane::Role::AnswerLabel;
                EXPECT_EQ(words, 3u);
                plane::Picture checked = layout.picture;
                const plane::Rect plot = checked.mapping.Plot();
                for (const plane::Rect& mark : layout.marks)
                    if (plot.Contains(mark.Center()))
                        checked.items.push_back(
                            plane::BoxItem{mark, plane::Style::Of(plane::Role::ExpectedMark), 0});
                for (const std::string& fault : plane::CrowdingOf(checked, measure))
                    ADD_FAILURE() << fault;
            }
        }
    }
}

}  // namespace
}  // namespace tolvane
