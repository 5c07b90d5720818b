// SPDX-License-Identifier: GPL-3.0-or-later
#include "electrolytes/gamblegram_painter.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "engine/electrolytes_text.h"
#include "engine/formats.h"
#include "map/plane_drawing.h"

namespace tolvane {

namespace {

// One colour per kind of ion, the gap's unmeasured anions the one that stands out.
QColor BlockColour(const std::string& name) {
    if (name == "Na") return QColor(0x9e, 0xc5, 0xe8);
    if (name == "K") return QColor(0x5b, 0x8f, 0xc7);
    if (name == "Cl") return QColor(0xb8, 0xdd, 0xa8);
    if (name == "HCO3") return QColor(0xf3, 0xd7, 0x8a);
    if (name == "Albumin") return QColor(0xd9, 0xc2, 0xe6);
    return QColor(0xf0, 0x8a, 0x7a);  // the rest of the gap
}

QString Label(const GamblegramBlock& block) {
    const QString name =
        block.name == "HCO3" ? QStringLiteral("[HCO3]") : QString::fromStdString(block.name);
    return name + QLatin1Char(' ') + QString::fromStdString(FormatTrimmed(block.value, 1));
}

// A column of blocks from the bottom up, each named beside it at its
// middle; names of thin blocks are pushed apart so that none covers another.
void PaintColumn(QPainter& p, const QRectF& column, const std::vector<GamblegramBlock>& blocks,
                 double scale, const QString& heading) {
    const QFontMetricsF metrics(p.font());
    p.setPen(Qt::black);
    p.drawText(QRectF(column.left() - column.width(), column.top() - metrics.height() - 4,
                      column.width() * 3, metrics.height()),
               Qt::AlignHCenter | Qt::AlignBottom, heading);
    double top = column.bottom();
    double labelBottom = column.bottom();  // the lowest free line for the next name, going up
    for (const GamblegramBlock& block : blocks) {
        const double height = block.value * scale;
        top -= height;
        const QRectF rect(column.left(), top, column.width(), height);
        p.setBrush(BlockColour(block.name));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect);
        const double middle = std::min(rect.center().y() + metrics.height() / 2, labelBottom);
        const QRectF label(column.right() + 6, middle - metrics.height(), column.width() * 2,
                           metrics.height());
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, Label(block));
        labelBottom = label.top();
    }
}

// The widest name beside a column.
double WidestLabel(const QFontMetricsF& metrics, const Gamblegram& g) {
    double widest = 0;
    for (const auto* column : {&g.cations, &g.anions}) {
        for (const GamblegramBlock& block : *column)
            widest = std::max(widest, metrics.horizontalAdvance(Label(block)));
    }
    return widest;
}

}  // namespace

void GamblegramPainter::Paint(QPainter& p, QSizeF size, const ElectrolyteReading& reading) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    const Gamblegram g = GamblegramOf(reading);
    // The text as large as the names beside the columns allow.
    QFont font = p.font();
    int pixels = std::clamp(static_cast<int>(size.height() / 28), 11, 28);
    for (; pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        if (WidestLabel(QFontMetricsF(font), g) <= size.width() * 0.26) break;
    }
    font.setPixelSize(pixels);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    if (g.cations.empty()) {
        p.setPen(Qt::black);
        p.drawText(QRectF(QPointF(8, 8), size - QSizeF(16, 16)), Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromStdString(ElectrolyteReadingText(reading)));
        p.restore();
        return;
    }
    double total = 0;
    for (const GamblegramBlock& block : g.cations) total += block.value;
    const double top = metrics.height() * 2 + 8;
    const double height = size.height() - top - metrics.height() * 2 - 8;
    const double scale = height / std::max(total, 1.0);
    const double width = size.width() * 0.18;
    PaintColumn(p, QRectF(size.width() * 0.04, top, width, height), g.cations, scale,
                QStringLiteral("Cations"));
    PaintColumn(p, QRectF(size.width() * 0.52, top, width, height), g.anions, scale,
                QStringLiteral("Anions"));
    p.setPen(Qt::black);
    p.drawText(
        QRectF(4, size.height() - metrics.height() * 2 - 4, size.width() - 8, metrics.height() * 2),
        Qt::AlignCenter | Qt::TextWordWrap,
        QStringLiteral("mmol/L. Anion gap %1: %2")
            .arg(QString::fromStdString(FormatTrimmed(reading.ReadGap(), 1)),
                 QString::fromStdString(ElectrolyteReadingText(reading))));
    p.restore();
}

QByteArray GamblegramPainter::Svg(QSize size, const ElectrolyteReading& reading) {
    return plane_drawing::SvgDocument(size, QStringLiteral("Gamblegram"),
                                      QString::fromStdString(GamblegramDescription(reading)),
                                      [&](QPainter& p, QSizeF at) { Paint(p, at, reading); });
}

}  // namespace tolvane
