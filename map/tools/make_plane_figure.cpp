// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the help's figure of the acid-base plane as SVG with the map
// window's own painter: the default coefficients and no status.
//   tolvane_plane_figure <output.svg>
// A name ending in .png gives a PNG at twice the size, for a look by eye.
#include <cstdio>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include "map/acid_base_map_painter.h"

int main(int argc, char** argv) {
    // Drawing text needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.svg>\n", argv[0]);
        return 2;
    }
    // The size the help page gives the figure: narrow enough that the page
    // shows it at its own size, so its text reads as the page's does. The
    // page gives the legend as text.
    const QSize size(400, 360);
    tolvane::MapScene scene;  // default coefficients, no status
    scene.legend = false;

    const QString name = QString::fromLocal8Bit(argv[1]);
    if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        QPainter painter(&image);
        tolvane::AcidBaseMapPainter::Paint(painter, QSizeF(size), scene);
        painter.end();
        return image.save(name, "PNG") ? 0 : 1;
    }

    const QByteArray svg = tolvane::AcidBaseMapPainter::Svg(
        size, scene, QStringLiteral("The acid-base plane: ") + scene.title,
        QStringLiteral("Lines of equal pH and the six lines of expected compensation from the "
                       "normal point 40 / 24 with the default coefficients, each with the band "
                       "within which no mixed disorder is found."));
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) < 0 || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
