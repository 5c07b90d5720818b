// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/picture_painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include "map/plane_drawing.h"

namespace tolvane {

namespace {

using plane::Role;

QPen ToQt(const plane::Pen& pen) {
    if (pen.none) return QPen(Qt::NoPen);
    Qt::PenStyle style = Qt::SolidLine;
    if (pen.dash == plane::Dash::Dashed) style = Qt::DashLine;
    if (pen.dash == plane::Dash::Dotted) style = Qt::DotLine;
    if (pen.width <= 0) return plane_drawing::HairPen(tolvane::ToQt(pen.colour), style);
    QPen out(tolvane::ToQt(pen.colour), pen.width, style,
             pen.flatCap ? Qt::FlatCap : Qt::SquareCap);
    if (pen.dash == plane::Dash::Short) out.setDashPattern({3.0, 2.0});
    return out;
}

QBrush ToQt(const plane::Fill& fill) {
    return fill.none ? QBrush(Qt::NoBrush) : QBrush(tolvane::ToQt(fill.colour));
}

class Drawer {
public:
    Drawer(QPainter& p, const plane::Picture& picture) : p_(p), scale_(picture.scale) {
        const QPaintDevice* device = p.device();
        ratio_ = device != nullptr ? device->devicePixelRatio() : 1.0;
    }

    void operator()(const plane::LineItem& line) {
        Smooth(line.style.role);
        Pen(ToQt(plane::PenOf(line.style, scale_)));
        p_.drawLine(tolvane::ToQt(line.from), tolvane::ToQt(line.to));
    }
    void operator()(const plane::AreaItem& area) {
        Smooth(area.style.role);
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(area.corners.size()));
        for (const plane::Point& corner : area.corners) polygon << tolvane::ToQt(corner);
        Pen(QPen(Qt::NoPen));
        Brush(ToQt(plane::FillOf(area.style)));
        p_.drawPolygon(polygon);
    }
    void operator()(const plane::BoxItem& box) {
        Smooth(box.style.role);
        const QRectF rect = tolvane::ToQt(box.rect);
        const plane::Fill fill = plane::FillOf(box.style);
        // The ground and the legend's samples fill, without an edge.
        if (box.style.role == Role::Background || box.style.role == Role::LegendFill) {
            p_.fillRect(rect, tolvane::ToQt(fill.colour));
            return;
        }
        Pen(ToQt(plane::PenOf(box.style, scale_)));
        Brush(ToQt(fill));
        if (box.radius > 0)
            p_.drawRoundedRect(rect, box.radius, box.radius);
        else
            p_.drawRect(rect);
    }
    void operator()(const plane::DotItem& dot) {
        Smooth(dot.style.role);
        Pen(ToQt(plane::PenOf(dot.style, scale_)));
        Brush(ToQt(plane::FillOf(dot.style)));
        p_.drawEllipse(tolvane::ToQt(dot.centre), dot.radius, dot.radius);
    }
    void operator()(const plane::TextItem& text) {
        Smooth(text.style.role);
        if (!(font_ == text.font)) {
            p_.setFont(plane_drawing::PixelFont(text.font.pixels, text.font.bold));
            font_ = text.font;
        }
        Pen(QPen(tolvane::ToQt(plane::InkOf(text.style))));
        const QString shown = QString::fromStdString(text.text);
        const QRectF box = tolvane::ToQt(text.box);
        if (text.style.role == Role::AxisTitleUp) {
            p_.save();
            p_.translate(tolvane::ToQt(text.pivot));
            p_.rotate(-90);
            p_.drawText(box, text.align, shown);
            p_.restore();
        } else if (text.style.role == Role::StatusLabel) {
            // Laid out anew: a status's values change with every case.
            p_.drawText(box, text.align, shown);
        } else {
            plane_drawing::DrawLabel(p_, box, text.align, shown);
        }
    }

private:
    // Each state is set only when it changes: an SVG picture opens a group
    // for every change.
    void Smooth(Role role) {
        const bool smooth = plane::Smoothed(role, ratio_);
        if (static_cast<int>(smooth) == smooth_) return;
        p_.setRenderHint(QPainter::Antialiasing, smooth);
        smooth_ = static_cast<int>(smooth);
    }
    void Pen(const QPen& pen) {
        if (p_.pen() != pen) p_.setPen(pen);
    }
    void Brush(const QBrush& brush) {
        if (p_.brush() != brush) p_.setBrush(brush);
    }

    QPainter& p_;
    double scale_;
    double ratio_ = 1.0;
    int smooth_ = -1;             // none set yet
    plane::Font font_{0, false};  // none set yet: no font has size 0
};

}  // namespace

namespace {

double Advance(const std::string& text, const plane::Font& font) {
    return QFontMetricsF(plane_drawing::PixelFont(font.pixels, font.bold))
        .horizontalAdvance(QString::fromStdString(text));
}

}  // namespace

plane::TextMeasure FontMeasure() {
    return {[](const std::string& text, const plane::Font& font) {
                const QFontMetricsF metrics(plane_drawing::PixelFont(font.pixels, font.bold));
                return plane::Size{Advance(text, font), metrics.height()};
            },
            Advance};
}

plane::TextMeasure MeasureWith(QPainter& painter) {
    QPainter* p = &painter;
    return {[p](const std::string& text, const plane::Font& font) {
                // In the painter's own font, as the label is drawn; its
                // font is left as it was for whatever it draws next.
                const QFont before = p->font();
                p->setFont(plane_drawing::PixelFont(font.pixels, font.bold));
                const QSizeF size =
                    plane_drawing::DrawLabel(*p, {}, 0, QString::fromStdString(text), true);
                p->setFont(before);
                return plane::Size{size.width(), size.height()};
            },
            Advance};
}

void DrawPicture(QPainter& painter, const plane::Picture& picture) {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Drawer drawer(painter, picture);
    for (const plane::Item& item : picture.items) std::visit(drawer, item);
    painter.restore();
}

}  // namespace tolvane
