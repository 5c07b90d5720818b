// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/acid_base_map_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

#include "gui/save_file_as.h"
#include "map/acid_base_map_texts.h"
#include "map/sbe_map_texts.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/print_job.h"
#include "platform/text_files.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/focus_mark.h"

namespace tolvane {

namespace {

constexpr const char* kSaveTitle = "Save Picture As";
constexpr const char* kSuggestedName = "acid-base-map.png";
constexpr const char* kPictureFilter = "*.png *.svg";

// The plane is a picture to assistive technology, not a filler: its
// description says what it shows.
QAccessibleInterface* PlaneAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("tolvane::AcidBaseMapView") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

AcidBaseMapView::AcidBaseMapView(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(PlaneAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("mapView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    NameControl(this, "Acid-base plane");
}

void AcidBaseMapView::SetScene(const MapScene& scene) {
    scene_ = scene;
    update();
}

void AcidBaseMapView::SetSbeScene(const SbeScene& scene) {
    sbeScene_ = scene;
    update();
}

void AcidBaseMapView::SetPlane(MapPlane plane) {
    plane_ = plane;
    update();
}

void AcidBaseMapView::PaintPlane(QPainter& painter) const {
    if (plane_ == MapPlane::BaseExcess)
        SbeMapPainter::Paint(painter, QSizeF(size()), sbeScene_);
    else
        AcidBaseMapPainter::Paint(painter, QSizeF(size()), scene_);
}

PlaneMapping AcidBaseMapView::Mapping() const {
    return AcidBaseMapPainter::MappingFor(scene_, QSizeF(size()));
}

void AcidBaseMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPlane(painter);
    painter.end();
    PaintFocusMark(*this);
}

QImage AcidBaseMapView::Picture(qreal pixelRatio) const {
    if (pixelRatio <= 0) pixelRatio = devicePixelRatioF();
    QImage image((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPlane(painter);
    return image;
}

QByteArray AcidBaseMapView::SvgPicture() const {
    if (plane_ == MapPlane::BaseExcess)
        return SbeMapPainter::Svg(
            size(), sbeScene_, QStringLiteral("Acid-base map: ") + sbeScene_.title,
            sbeScene_.status ? DescribeSbePoint(*sbeScene_.status, sbeScene_.coefficients)
                             : QString());
    return AcidBaseMapPainter::Svg(
        size(), scene_, QStringLiteral("Acid-base map: ") + scene_.title,
        scene_.status ? DescribeStatusPoint(*scene_.status, scene_.factors) : QString());
}

std::string PictureFileBytes(const std::string& fileName, const std::function<QImage()>& png,
                             const std::function<QByteArray()>& svg) {
    const QString suffix = QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
    if (suffix == QLatin1String("svg")) return svg().toStdString();
    if (suffix != QLatin1String("png"))
        throw FileError("A picture is saved as PNG or SVG: end the file name in .png or .svg.");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!png().save(&buffer, "PNG"))
        throw FileError("\"" + fileName + "\" cannot be written: the picture could not be made.");
    return bytes.toStdString();
}

std::string AcidBaseMapView::PictureFile(const std::string& fileName) const {
    return PictureFileBytes(
        fileName, [this] { return Picture(); }, [this] { return SvgPicture(); });
}

void AcidBaseMapView::CopyPicture() { Desktop().clipboard->SetPicture(Picture(), SvgPicture()); }

void AcidBaseMapView::SavePictureAs() {
    SaveFileAs(window(), kSaveTitle, kSuggestedName, kPictureFilter,
               [this](const std::string& fileName) { return PictureFile(fileName); });
}

void AcidBaseMapView::PrintPicture() {
    const DialogOwnerScope owner(window());  // the map's own box
    RunPrintJob([this](Printer& printer) { printer.PrintPicture(SvgPicture().toStdString()); });
}

void AcidBaseMapView::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mapMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : window()->actions()) {
        if (action->objectName() == QLatin1String("copyPictureAction") ||
            action->objectName() == QLatin1String("savePictureAction") ||
            action->objectName() == QLatin1String("printPictureAction"))
            menu->addAction(action);
    }
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace tolvane
