// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/pictures/picture_cases.h"

#include <optional>

#include <QCryptographicHash>
#include <QPainter>
#include <QSizeF>
#include <QSvgRenderer>

#include "engine/testing/trial_status.h"
#include "map/acid_base_map_painter.h"
#include "map/sbe_map_painter.h"
#include "practice/practice_map.h"

namespace tolvane::testing {

namespace {

struct StatusCase {
    const char* name;
    std::optional<BloodGasStatus> status;
    bool consistent = true;
    bool zoomed = false;
    std::vector<QPointF> trail;
};

BloodGasStatus Inconsistent() {
    BloodGasStatus status = TrialStatus(40, 24);
    status.pH = 7.2f;
    return status;
}

// No diagnosis yet, the normal status, each primary disorder, a mixed one,
// a status beyond the first views and one the zoom cannot hold.
std::vector<StatusCase> StatusCases() {
    return {
        {"no-status", std::nullopt, true, false, {}},
        {"normal", TrialStatus(40, 24), true, false, {}},
        {"metabolic-acidosis", TrialStatus(28, 14), true, false, {}},
        {"metabolic-alkalosis", TrialStatus(48, 34), true, false, {}},
        {"respiratory-acidosis", TrialStatus(60, 26), true, false, {}},
        {"respiratory-alkalosis", TrialStatus(25, 19), true, false, {}},
        {"mixed", TrialStatus(60, 14), true, false, {}},
        {"far-out", TrialStatus(240, 120), true, false, {}},
        {"zoomed-with-trail", TrialStatus(44, 27), true, true, {{36, 21}, {42, 20}, {50, 30}}},
        {"zoom-left", TrialStatus(70, 40), true, true, {{30, 18}}},
        {"inconsistent", Inconsistent(), false, false, {}},
    };
}

template <typename Paint>
QImage Render(QSizeF size, qreal ratio, const Paint& paint) {
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, size);
    painter.end();
    return image;
}

QString Tag(qreal ratio) { return QStringLiteral("-%1x").arg(static_cast<int>(ratio)); }

}  // namespace

std::vector<PictureCase> RenderPictureCases() {
    std::vector<PictureCase> pictures;
    const QSizeF size(600, 560);  // the map view's size at first opening
    for (const qreal ratio : {1.0, 2.0}) {
        for (const StatusCase& row : StatusCases()) {
            MapScene scene;
            scene.status = row.status;
            scene.consistent = row.consistent;
            scene.zoomed = row.zoomed;
            scene.trail = row.trail;
            pictures.push_back({QStringLiteral("hco3-%1%2").arg(row.name, Tag(ratio)),
                                Render(size, ratio, [&](QPainter& p, QSizeF at) {
                                    AcidBaseMapPainter::Paint(p, at, scene);
                                })});
            SbeScene sbe;
            sbe.status = row.status;
            sbe.consistent = row.consistent;
            pictures.push_back({QStringLiteral("sbe-%1%2").arg(row.name, Tag(ratio)),
                                Render(size, ratio, [&](QPainter& p, QSizeF at) {
                                    SbeMapPainter::Paint(p, at, sbe);
                                })});
        }
        // A maximised window's picture, where the text grows.
        MapScene large;
        large.status = TrialStatus(60, 14);
        pictures.push_back({QStringLiteral("hco3-large%1").arg(Tag(ratio)),
                            Render(QSizeF(1400, 1000), ratio, [&](QPainter& p, QSizeF at) {
                                AcidBaseMapPainter::Paint(p, at, large);
                            })});
        SbeScene largeSbe;
        largeSbe.status = TrialStatus(60, 14);
        pictures.push_back({QStringLiteral("sbe-large%1").arg(Tag(ratio)),
                            Render(QSizeF(1400, 1000), ratio, [&](QPainter& p, QSizeF at) {
                                SbeMapPainter::Paint(p, at, largeSbe);
                            })});
        // The help's figure, without its legend.
        MapScene figure;
        figure.legend = false;
        pictures.push_back({QStringLiteral("help-figure%1").arg(Tag(ratio)),
                            Render(QSizeF(400, 360), ratio, [&](QPainter& p, QSizeF at) {
                                AcidBaseMapPainter::Paint(p, at, figure);
                            })});
        // The same as the help shows it: its SVG document, drawn.
        const QByteArray svg = HelpFigureSvg();
        pictures.push_back({QStringLiteral("help-figure-svg%1").arg(Tag(ratio)),
                            Render(QSizeF(400, 360), ratio, [&](QPainter& p, QSizeF at) {
                                QSvgRenderer(svg).render(&p, QRectF(QPointF(0, 0), at));
                            })});
        // Practice's small map with the program's and the student's marks.
        PracticeMap practice(nullptr);
        practice.resize(380, 340);
        MapScene practiceScene;
        practiceScene.status = TrialStatus(28, 14);
        practiceScene.title = QStringLiteral("The practice case");
        practice.SetCase(practiceScene, {{{30, 14}, false, QStringLiteral("acute")},
                                         {{33, 14}, true, QStringLiteral("chronic")}});
        QImage image((QSizeF(practice.size()) * ratio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        practice.render(&image);
        pictures.push_back({QStringLiteral("practice%1").arg(Tag(ratio)), image});
    }
    return pictures;
}

QByteArray HelpFigureSvg() {
    MapScene scene;
    scene.legend = false;
    return AcidBaseMapPainter::Svg(QSize(400, 360), scene, QStringLiteral("The plane"),
                                   QStringLiteral("Its lines"));
}

QByteArray PixelDigest(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray size =
        QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height());
    hash.addData(size);
    // Row by row: the padding at a row's end is no pixel.
    for (int y = 0; y < pixels.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                                    static_cast<qsizetype>(pixels.width()) * 4));
    return hash.result().toHex();
}

}  // namespace tolvane::testing
