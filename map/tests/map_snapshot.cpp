// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the acid-base map window offscreen, for looking it over: at 1x
// and 2x, at the size it takes on a 1024 x 768 screen, maximised on a
// projector's 1920 x 1080, and as a viewer with deuteranopia sees it.
//   tolvane_map_snapshot <folder>
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/testing/trial_status.h"
#include "map/acid_base_map_window.h"
#include "map/tests/colour_vision.h"
#include "platform/testing/desktop_fakes.h"

namespace {

QImage Render(QWidget& window, qreal ratio) {
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    window.render(&image);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvane;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    testing::ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    QWidget owner;
    AcidBaseMapWindow* map = ShowAcidBaseMap(&owner, QString());
    // A series of three cases, the last one interpreted.
    for (const auto& [pCO2, HCO3] : {std::pair{30.0f, 14.0f}, {48.0f, 34.0f}, {60.0f, 26.0f}}) {
        ShowStatus(testing::TrialStatus(pCO2, HCO3));
        map->RefreshNow();
        if (pCO2 == 30.0f) map->findChild<QCheckBox*>(QStringLiteral("trailCheck"))->click();
    }
    ShowDiagnosis(InterpretStatus());
    map->RefreshNow();
    QApplication::processEvents();
    bool saved = true;
    const auto save = [&](const QImage& image, const char* name) {
        saved = image.save(folder.filePath(QString::fromLatin1(name))) && saved;
    };
    const QImage normal = Render(*map, 1);
    save(normal, "map-1x.png");
    save(Render(*map, 2), "map-2x.png");
    save(testing::SeenPicture(normal, testing::Vision::Deuteranopia), "map-deuteranopia.png");
    save(testing::SeenPicture(normal, testing::Vision::Protanopia), "map-protanopia.png");
    map->resize(AcidBaseMapWindow::SizeFor(QRect(0, 0, 1024, 768 - 32)));
    QApplication::processEvents();
    save(Render(*map, 1), "map-1024x768.png");
    map->resize(1920, 1040);
    QApplication::processEvents();
    save(Render(*map, 1), "map-1920x1080-maximised.png");
    map->findChild<QCheckBox*>(QStringLiteral("zoomCheck"))->click();
    ShowStatus(testing::TrialStatus(42, 23));
    map->resize(AcidBaseMapWindow::SizeFor(QRect(0, 0, 1366, 768 - 32)));
    map->RefreshNow();
    QApplication::processEvents();
    save(Render(*map, 1), "map-zoom.png");
    delete map;
    return saved ? 0 : 1;
}
