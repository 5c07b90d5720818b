// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the acid-base plane that must not change when their
// drawing code does: both views of the map for a table of statuses, the
// help's figure and Practice's small map, each at 1x and 2x.
#pragma once

#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tolvane::testing {

struct PictureCase {
    QString name;  // the file name, without ".png"
    QImage image;
};

// Every picture of the table, drawn by the current code.
std::vector<PictureCase> RenderPictureCases();

// The help's figure as the build writes it.
QByteArray HelpFigureSvg();

// A digest of the picture's pixels, in hexadecimal: equal digests, equal
// pictures.
QByteArray PixelDigest(const QImage& image);

}  // namespace tolvane::testing
