// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/artwork.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <array>
#include <cmath>

namespace tolvane {
namespace {

constexpr std::array<const char*, 11> kToolbarFiles = {
    "01_trial", "02_input",   "03_interpret", "04_validate", "05_print", "06_copy",
    "07_about", "08_options", "09_qa",        "10_table",    "11_exit",
};

constexpr QSize kSplashPictureSize{467, 211};
constexpr QSize kAboutPictureSize{134, 154};

// Draws the SVG scaled to fill a pixmap of size x dpr device pixels; the
// pixmap carries the ratio so that painters lay it out at its logical size.
QPixmap RenderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    if (size.isEmpty() || !(devicePixelRatio > 0)) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    const QSize device(static_cast<int>(std::lround(size.width() * devicePixelRatio)),
                       static_cast<int>(std::lround(size.height() * devicePixelRatio)));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), device));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace

QString ToolbarPicturePath(int position) {
    if (position < 1 || position > static_cast<int>(kToolbarFiles.size())) return {};
    return QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(kToolbarFiles[position - 1]));
}

QIcon ToolbarIcon(int position) {
    const QString path = ToolbarPicturePath(position);
    // The SVG icon engine renders on demand at every size and ratio asked.
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QPixmap ToolbarPicture(int position, QSize size, qreal devicePixelRatio) {
    const QString path = ToolbarPicturePath(position);
    return path.isEmpty() ? QPixmap() : RenderSvg(path, size, devicePixelRatio);
}

QPixmap SplashPicture(qreal devicePixelRatio) {
    return RenderSvg(QStringLiteral(":/splash.svg"), kSplashPictureSize, devicePixelRatio);
}

QPixmap AboutPicture(qreal devicePixelRatio) {
    return RenderSvg(QStringLiteral(":/about.svg"), kAboutPictureSize, devicePixelRatio);
}

QIcon ApplicationIcon() { return QIcon(QStringLiteral(":/app_icon.svg")); }

}  // namespace tolvane
