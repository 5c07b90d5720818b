// SPDX-License-Identifier: GPL-3.0-or-later
// The acid-base map: a window beside the program that shows the status on
// show on the pCO2-[HCO3] plane with the lines and bands of the coefficients
// in use, and, while the main window shows a diagnosis, the engine's working
// behind it. It follows the program live and never blocks it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

#include "engine/working.h"
#include "map/acid_base_map_view.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace tolvane {

// How far the map gives way beside the main window, or below its toolbar.
inline constexpr int kMapNarrowest = 380;
inline constexpr int kMapLowest = 480;

// The help topic of the map window's page.
inline constexpr int kAcidBaseMapHelpTopic = 28;

class AcidBaseMapWindow final : public QWidget {
    Q_OBJECT
public:
    // A top-level window without a parent: no dialog of the program is its
    // ancestor, so their modality never blocks it.
    AcidBaseMapWindow();

    // Reads AppState.Status and AppState.Factors again, once the current
    // command has finished; a command never waits for the map.
    void Follow();
    // The main window shows this diagnosis now (empty: none). The working
    // of the status and coefficients on show, which the diagnosis was just
    // made from, is kept until the next change; an empty text clears it.
    void SetDiagnosis(const QString& text);
    // Applies what Follow and SetDiagnosisShown asked for at once.
    void RefreshNow();

    // The working on show, when the main window shows a diagnosis.
    const std::optional<StatusWorking>& Working() const { return working_; }
    const QString& Diagnosis() const { return diagnosis_; }

    // The size the window asks for on a screen with this available area:
    // 640 x 900 where that fits, else what does; on a wide screen or a
    // short one wide enough for the texts beside the plane.
    static QSize SizeFor(const QRect& available);
    // How many earlier cases the trail shows.
    static constexpr std::size_t kTrailLength = 8;

protected:
    // The texts grow with the window, so that a maximised map reads from
    // the back of a lecture hall.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The narrowest window that has the texts beside the plane.
    static constexpr int kTextsBesideWidth = 800;

    void Arrange();
    void Schedule();
    void zoomCheck_Click();
    void trailCheck_Click();
    void ShowPlane(MapPlane plane);
    void ShowPointText();

    AcidBaseMapView* mapView_;
    QCheckBox* zoomCheck_;
    QCheckBox* trailCheck_;
    QCheckBox* sbeViewCheck_;
    QPushButton* copenhagenCoefficientsButton_;
    QLabel* pointText_;
    QLabel* workingCaption_;
    QPlainTextEdit* workingText_;
    QPlainTextEdit* copenhagenText_;
    QToolButton* planeOnlyButton_;
    QWidget* texts_;    // everything but the plane and its options
    QBoxLayout* body_;  // the plane's column and the texts
    QTimer* refresh_;
    std::optional<StatusWorking> working_;
    QString diagnosis_;
    std::vector<QPointF> trail_;  // earlier cases, oldest first, while the trail is on
    double baseFontSize_;         // the window's font at its first size, in points
    double textScale_ = 1.0;
};

// Where the map goes beside the main window's frame on the available area:
// beside it where there is room, narrowed down to 380 pixels, else below
// its toolbar; never off the screen.
// `frame` is the frame round the map; the answer is the map's inside.
QRect AcidBaseMapPlace(const QRect& ownerFrame, const QRect& available, const QRect& toolbar,
                       const QMargins& frame = {});

// Opens the one map window beside `owner`, or brings it forward; the map
// goes when the owner does. `diagnosis` is the diagnosis the owner shows now
// (empty: none).
AcidBaseMapWindow* ShowAcidBaseMap(QWidget* owner, const QString& diagnosis);
// The map window, or nullptr when it has not been opened.
AcidBaseMapWindow* ExistingAcidBaseMap();

// What the map's Electrolytes key (Ctrl+G) opens, beside `owner`; the
// program sets it once, since that window draws with the map's helpers.
void SetMapElectrolytesCommand(std::function<void(QWidget* owner)> command);

}  // namespace tolvane
