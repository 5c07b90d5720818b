// SPDX-License-Identifier: GPL-3.0-or-later
// The acid-base map's plane: the status on the pCO2-[HCO3] plane or on the
// SBE-pCO2 plane, drawn on screen and as the pictures that are copied,
// saved and printed.
#pragma once

#include <functional>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QWidget>

#include "map/acid_base_map_painter.h"
#include "map/sbe_map_painter.h"

class QPainter;

namespace tolvane {

// The two views of the plane: [HCO3] against pCO2, and the base-excess
// school's SBE against pCO2.
enum class MapPlane { Bicarbonate, BaseExcess };

// The bytes of a picture file `fileName`, PNG or SVG by its extension, made
// only as the name asks; FileError with the reason for any other name. Every
// window that saves a picture of its own (the map, the gamblegram) saves
// through this.
std::string PictureFileBytes(const std::string& fileName, const std::function<QImage()>& png,
                             const std::function<QByteArray()>& svg);

// The plane itself. A right-click offers "Copy Picture" and "Save Picture
// As..."; the pictures have the view's size and are drawn by the painter
// that draws the screen.
class AcidBaseMapView final : public QWidget {
    Q_OBJECT
public:
    explicit AcidBaseMapView(QWidget* parent);

    void SetScene(const MapScene& scene);
    const MapScene& Scene() const { return scene_; }
    // The base-excess view's scene, and which view is drawn; the pictures
    // are of the view on show.
    void SetSbeScene(const SbeScene& scene);
    const SbeScene& SbeSceneShown() const { return sbeScene_; }
    void SetPlane(MapPlane plane);
    MapPlane Plane() const { return plane_; }
    // The mapping of the plane onto the view at its present size.
    PlaneMapping Mapping() const;

    // The picture at the view's size, at the screen's pixel ratio or the given one.
    QImage Picture(qreal pixelRatio = 0) const;
    QByteArray SvgPicture() const;
    // The bytes of the picture file `fileName`, PNG or SVG by its
    // extension; FileError with the reason for any other name.
    std::string PictureFile(const std::string& fileName) const;

    void CopyPicture();
    // Asks for a file name, and before replacing a file, then saves.
    void SavePictureAs();
    // The picture on the default printer, through the program's printing path
    // and with its messages.
    void PrintPicture();

    QSize sizeHint() const override { return {600, 560}; }
    QSize minimumSizeHint() const override { return {340, 300}; }

protected:
    // The picture, and the focus mark over it while the plane has the focus.
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PaintPlane(QPainter& painter) const;

    MapScene scene_;
    SbeScene sbeScene_;
    MapPlane plane_ = MapPlane::Bicarbonate;
};

}  // namespace tolvane
