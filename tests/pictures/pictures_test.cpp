// SPDX-License-Identifier: GPL-3.0-or-later
// Every plane picture of the table is, pixel for pixel, what it was when
// tolvane_picture_references last wrote the references: by the digests of
// digests.txt always, and image against image when TOLVANE_PICTURE_REFERENCES
// names a folder of that tool's PNG files.
#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QFile>
#include <QImage>

#include "tests/pictures/picture_cases.h"

namespace tolvane::testing {
namespace {

std::map<QByteArray, QByteArray> Digests() {
    QFile file(QStringLiteral(TOLVANE_PICTURE_DIGESTS));
    std::map<QByteArray, QByteArray> digests;
    if (!file.open(QIODevice::ReadOnly)) return digests;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2) digests[fields[0]] = fields[1];
    }
    return digests;
}

TEST(PlanePictures, EachIsItsReferencePixelForPixel) {
    const std::map<QByteArray, QByteArray> digests = Digests();
    const std::vector<PictureCase> pictures = RenderPictureCases();
    ASSERT_EQ(digests.size(), pictures.size());
    const QString folder = qEnvironmentVariable("TOLVANE_PICTURE_REFERENCES");
    for (const PictureCase& picture : pictures) {
        const auto found = digests.find(picture.name.toUtf8());
        ASSERT_NE(found, digests.end()) << picture.name.toStdString();
        EXPECT_EQ(PixelDigest(picture.image), found->second) << picture.name.toStdString();
        if (folder.isEmpty()) continue;
        QImage reference(QDir(folder).filePath(picture.name + QStringLiteral(".png")));
        ASSERT_FALSE(reference.isNull()) << picture.name.toStdString();
        reference.setDevicePixelRatio(picture.image.devicePixelRatio());
        EXPECT_TRUE(picture.image.convertToFormat(reference.format()) == reference)
            << picture.name.toStdString();
    }
}

}  // namespace
}  // namespace tolvane::testing
