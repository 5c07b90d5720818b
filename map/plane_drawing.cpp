// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/plane_drawing.h"

#include <algorithm>

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QStaticText>
#include <QSvgGenerator>
#include <QTransform>

namespace tolvane::plane_drawing {

const QFont& PixelFont(int pixels, bool bold) {
    static QHash<int, QFont> fonts;
    const int key = std::max(1, pixels) * 2 + (bold ? 1 : 0);
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(std::max(1, pixels));
        font.setBold(bold);
        found = fonts.insert(key, font);
    }
    return *found;
}

QSizeF DrawLabel(QPainter& p, const QRectF& box, int flags, const QString& text, bool measureOnly) {
    static QHash<QString, QStaticText> cache;
    if (cache.size() > 512) cache.clear();  // statuses come and go; the axes stay
    const QString key = p.font().key() + QLatin1Char('\n') + text;
    auto found = cache.find(key);
    if (found == cache.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out in the painter's font now: unprepared, its size would be
        // that of the default font, and the first picture's aligned labels
        // would stand elsewhere than every later one's.
        laidOut.prepare(QTransform(), p.font());
        found = cache.insert(key, laidOut);
    }
    const QSizeF size = found->size();
    if (measureOnly) return size;
    double x = box.left();
    if (flags & Qt::AlignRight) x = box.right() - size.width();
    if (flags & Qt::AlignHCenter) x = box.center().x() - size.width() / 2;
    double y = box.top();
    if (flags & Qt::AlignBottom) y = box.bottom() - size.height();
    if (flags & Qt::AlignVCenter) y = box.center().y() - size.height() / 2;
    p.drawStaticText(QPointF(x, y), *found);
    return size;
}

QPen HairPen(const QColor& colour, Qt::PenStyle style) {
    QPen pen(colour, 0, style);
    pen.setCosmetic(true);
    return pen;
}

QByteArray SvgDocument(QSize size, const QString& title, const QString& description,
                       const std::function<void(QPainter&, QSizeF)>& paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(description);
    QPainter painter(&generator);
    paint(painter, QSizeF(size));
    painter.end();
    // The generator gives the size in millimetres, which readers turn into
    // pixels at different densities; in pixels every reader shows it alike.
    QByteArray svg = buffer.data();
    static const QRegularExpression kSize(
        QStringLiteral("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""));
    const QString inPixels =
        QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height());
    return QString::fromUtf8(svg).replace(kSize, inPixels).toUtf8();
}

}  // namespace tolvane::plane_drawing
