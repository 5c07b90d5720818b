// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the artwork as PNG files into a folder, to look it over by eye:
// each toolbar picture at the sizes a toolbar uses, a sheet of all eleven on
// a toolbar-grey ground, and the splash, About and icon pictures at 1x and 2x.
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "resources/artwork.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;

    auto save = [&](const QPixmap& pixmap, const QString& name) {
        if (!pixmap.save(out.filePath(name)))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    };

    const int sizes[] = {16, 24, 32, 48, 64};
    for (int position = 1; position <= 11; ++position)
        for (int size : sizes)
            save(tolvane::ToolbarPicture(position, QSize(size, size), 1.0),
                 QStringLiteral("toolbar_%1_%2.png")
                     .arg(position, 2, 10, QLatin1Char('0'))
                     .arg(size));

    // One row per size, all eleven pictures side by side as the toolbar shows them.
    constexpr int kGap = 8;
    int sheetWidth = 0, sheetHeight = kGap;
    for (int size : sizes) {
        sheetWidth = std::max(sheetWidth, kGap + 11 * (size + kGap));
        sheetHeight += size + kGap;
    }
    QImage sheet(sheetWidth, sheetHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xd4, 0xd0, 0xc8));
    {
        QPainter painter(&sheet);
        int y = kGap;
        for (int size : sizes) {
            for (int position = 1; position <= 11; ++position)
                painter.drawPixmap(kGap + (position - 1) * (size + kGap), y,
                                   tolvane::ToolbarIcon(position).pixmap(QSize(size, size)));
            y += size + kGap;
        }
    }
    sheet.save(out.filePath(QStringLiteral("toolbar_sheet.png")));
    // The two smallest rows blown up without smoothing, to judge them pixel by pixel.
    const int smallRows = kGap + 16 + kGap + 24 + kGap / 2;
    sheet.copy(0, 0, kGap + 11 * (24 + kGap), smallRows)
        .scaled(QSize(kGap + 11 * (24 + kGap), smallRows) * 5, Qt::IgnoreAspectRatio,
                Qt::FastTransformation)
        .save(out.filePath(QStringLiteral("toolbar_small_x5.png")));

    for (qreal ratio : {1.0, 2.0}) {
        const QString suffix = ratio == 1.0 ? QStringLiteral("1x") : QStringLiteral("2x");
        save(tolvane::SplashPicture(ratio), QStringLiteral("splash_%1.png").arg(suffix));
        save(tolvane::AboutPicture(ratio), QStringLiteral("about_%1.png").arg(suffix));
    }
    for (int size : {16, 32, 48, 256})
        save(tolvane::ApplicationIcon().pixmap(QSize(size, size)),
             QStringLiteral("app_icon_%1.png").arg(size));
    return 0;
}
