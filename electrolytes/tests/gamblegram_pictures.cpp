// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the gamblegram of a high-gap ketoacidosis-like case and of a
// normal-gap (diarrhoea-like) case, 480 x 520 pixels, to look at.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "electrolytes/gamblegram_painter.h"
#include "engine/electrolytes.h"
#include "engine/testing/trial_status.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    using tolvane::ElectrolyteValues;
    struct Case {
        const char* name;
        float Na, K, Cl, albumin;
    } cases[] = {{"gamblegram-high-gap.png", 138, 4.5f, 98, 38},
                 {"gamblegram-normal-gap.png", 138, 3.2f, 114, 40}};
    for (const Case& c : cases) {
        ElectrolyteValues v = tolvane::DefaultElectrolytes();
        v.Na = c.Na;
        v.K = c.K;
        v.Cl = c.Cl;
        v.albumin = c.albumin;
        const auto reading = tolvane::ReadElectrolytes(
            v, tolvane::WorkOutStatus(tolvane::testing::TrialStatus(24, 12), {}));
        QImage image(480, 520, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        tolvane::GamblegramPainter::Paint(painter, QSizeF(image.size()), reading);
        painter.end();
        if (!image.save(folder + QLatin1Char('/') + QString::fromLatin1(c.name))) return 1;
    }
    return 0;
}
