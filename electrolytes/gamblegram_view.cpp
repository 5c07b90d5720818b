// SPDX-License-Identifier: GPL-3.0-or-later
// The gamblegram on screen: its painting, its pictures, its menu and what
// assistive technology is told of it.
#include "electrolytes/gamblegram_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "electrolytes/gamblegram_painter.h"
#include "engine/electrolytes_text.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/focus_mark.h"

namespace tolvane {

namespace {

QAccessibleInterface* GamblegramAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("tolvane::GamblegramView") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

GamblegramView::GamblegramView(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(GamblegramAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("gamblegramView"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    NameControl(this, "Gamblegram");
}

void GamblegramView::SetReading(const ElectrolyteReading& reading) {
    reading_ = reading;
    const QString description = Text(GamblegramDescription(reading));
    if (accessibleDescription() != description) setAccessibleDescription(description);
    update();
}

void GamblegramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    GamblegramPainter::Paint(painter, QSizeF(size()), reading_);
    painter.end();
    PaintFocusMark(*this);
}

QImage GamblegramView::Picture(qreal pixelRatio) const {
    if (pixelRatio <= 0) pixelRatio = devicePixelRatioF();
    QImage image((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    GamblegramPainter::Paint(painter, QSizeF(size()), reading_);
    return image;
}

QByteArray GamblegramView::SvgPicture() const { return GamblegramPainter::Svg(size(), reading_); }

void GamblegramView::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gamblegramMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : window()->actions()) {
        if (action->objectName().endsWith(QLatin1String("PictureAction"))) menu->addAction(action);
    }
    menu->popup(event->globalPos());
    event->accept();
}
}  // namespace tolvane
