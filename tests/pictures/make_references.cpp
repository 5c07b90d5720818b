// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the table of plane pictures as PNG files, the help's figure as
// SVG too, and the digests of the pictures (digests.txt, the test's fixture) into a
// folder: the references that the comparison test holds the drawing code to.
//   tolvane_picture_references <folder>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "tests/pictures/picture_cases.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;
    QByteArray digests;
    for (const tolvane::testing::PictureCase& picture : tolvane::testing::RenderPictureCases()) {
        if (!picture.image.save(folder.filePath(picture.name + QStringLiteral(".png")), "PNG"))
            return 1;
        digests +=
            picture.name.toUtf8() + ' ' + tolvane::testing::PixelDigest(picture.image) + '\n';
    }
    const QByteArray svg = tolvane::testing::HelpFigureSvg();
    QFile svgFile(folder.filePath(QStringLiteral("help-figure.svg")));
    QFile digestFile(folder.filePath(QStringLiteral("digests.txt")));
    if (!svgFile.open(QIODevice::WriteOnly) || svgFile.write(svg) < 0 ||
        !digestFile.open(QIODevice::WriteOnly) || digestFile.write(digests) < 0)
        return 1;
    return 0;
}
