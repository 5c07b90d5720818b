// SPDX-License-Identifier: GPL-3.0-or-later
// The plane's texts as the toolkit's fonts lay them out, on screens of one,
// one and a half (144 DPI) and two device pixels a pixel: none covers
// another, the status's point or a marker, and each lies inside the
// picture, in both views, every case and every size; the help's figure as
// the help shows it, too.
#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "map/acid_base_map_painter.h"
#include "map/picture_painter.h"
#include "map/sbe_map_painter.h"
#include "plane/label_placement.h"
#include "plane/testing/crowding_cases.h"

namespace tolvane {
namespace {

std::string Where(const std::string& name, plane::Size size, double ratio) {
    return name + " at " + std::to_string(static_cast<int>(size.width)) + " x " +
           std::to_string(static_cast<int>(size.height)) + ", device ratio " +
           std::to_string(ratio);
}

TEST(PlaneLabels, NoTextCoversAnotherInTheToolkitsFontsAtAnyDensity) {
    for (const double ratio : {1.0, 1.5, 2.0}) {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        const plane::TextMeasure measure = MeasureWith(painter);
        for (const plane::testing::CrowdingCase& row : plane::testing::CrowdingCases()) {
            for (const plane::Size size : plane::testing::CrowdingSizes()) {
                SCOPED_TRACE(Where(row.name, size, ratio));
                for (const std::string& fault : plane::CrowdingOf(
                         plane::DescribeBicarbonatePlane(row.bicarbonate, size, measure), measure))
                    ADD_FAILURE() << "[HCO3] view: " << fault;
                for (const std::string& fault :
                     plane::CrowdingOf(plane::DescribeSbePlane(row.sbe, size, measure), measure))
                    ADD_FAILURE() << "SBE view: " << fault;
            }
        }
    }
}

// The mapping the windows use for the mouse is the one the picture is
// drawn with, though it is worked out without a painter.
TEST(PlaneLabels, ThePlotIsTheSameWithAPainterOrWithout) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.5);
    QPainter painter(&image);
    for (const plane::testing::CrowdingCase& row : plane::testing::CrowdingCases()) {
        for (const plane::Size size : plane::testing::CrowdingSizes()) {
            SCOPED_TRACE(Where(row.name, size, 1.5));
            MapScene scene;
            scene.status = row.bicarbonate.status;
            scene.legend = row.bicarbonate.legend;
            EXPECT_EQ(AcidBaseMapPainter::Describe(painter, ToQt(size), scene).mapping.Plot(),
                      AcidBaseMapPainter::MappingFor(scene, ToQt(size)).Plot());
            SbeScene sbe;
            sbe.status = row.sbe.status;
            EXPECT_EQ(
                plane::DescribeSbePlane(SbeMapPainter::PlaneScene(sbe), size, MeasureWith(painter))
                    .mapping.Plot(),
                SbeMapPainter::MappingFor(sbe, ToQt(size)).Plot());
        }
    }
}

}  // namespace
}  // namespace tolvane
