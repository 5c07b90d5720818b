// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/acid_base_map_window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "engine/consistency.h"
#include "engine/copenhagen_text.h"
#include "engine/diagnosis.h"
#include "engine/electrolytes_text.h"
#include "engine/working_text.h"
#include "gui/state_signals.h"
#include "help/context_help.h"
#include "map/acid_base_map_texts.h"
#include "map/copenhagen_coefficients_window.h"
#include "map/sbe_map_texts.h"
#include "map/shown_diagnosis_working.h"
#include "map/working_text_edit.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/button_keys.h"
#include "platform/widgets/window_actions.h"
#include "platform/widgets/window_placement.h"

namespace tolvane {

namespace {

const QString kWorkingPlaceholder = QStringLiteral(
    "The working behind the diagnosis shows here while the main window shows it "
    "(after Interpret, Copy or Print).");

std::function<void(QWidget*)>& ElectrolytesCommand() {
    static std::function<void(QWidget*)> command;
    return command;
}

// The diagnosis text of a working, as the main window's label holds it.
QString DiagnosisOf(const StatusWorking& working) {
    return QString::fromStdString(working.record ? GetDiagnos(*working.record, "\r\n")
                                                 : std::string(kUnknownStatusText));
}

}  // namespace

AcidBaseMapWindow::AcidBaseMapWindow()
    : QWidget(nullptr, Qt::Window),
      mapView_(new AcidBaseMapView(this)),
      zoomCheck_(new QCheckBox(QStringLiteral("&Zoom near the normal point"), this)),
      trailCheck_(new QCheckBox(QStringLiteral("&Trail of the last cases"), this)),
      sbeViewCheck_(new QCheckBox(QStringLiteral("SBE &view"), this)),
      copenhagenCoefficientsButton_(
          new EnterPushButton(QStringLiteral("Copenhagen &Coefficients..."), this)),
      pointText_(new QLabel(this)),
      workingCaption_(new QLabel(QStringLiteral("The program's working"), this)),
      workingText_(new WorkingTextEdit(this)),
      copenhagenText_(new WorkingTextEdit(this)),
      planeOnlyButton_(new EnterToolButton(this)),
      texts_(new QWidget(this)),
      body_(new QBoxLayout(QBoxLayout::TopToBottom)),
      refresh_(new QTimer(this)) {
    setObjectName(QStringLiteral("AcidBaseMap"));
    setWindowTitle(QStringLiteral("Acid-Base Map"));
    NameControl(this, "Acid-Base Map");
    resize(SizeFor(screen() ? screen()->availableGeometry() : QRect()));
    texts_->setObjectName(QStringLiteral("mapTexts"));

    zoomCheck_->setObjectName(QStringLiteral("zoomCheck"));
    connect(zoomCheck_, &QCheckBox::clicked, this, &AcidBaseMapWindow::zoomCheck_Click);
    trailCheck_->setObjectName(QStringLiteral("trailCheck"));
    connect(trailCheck_, &QCheckBox::clicked, this, &AcidBaseMapWindow::trailCheck_Click);

    pointText_->setObjectName(QStringLiteral("pointText"));
    pointText_->setTextFormat(Qt::PlainText);
    pointText_->setWordWrap(true);
    pointText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NameControl(pointText_, "Status point", "Where the status lies among the compensation lines");
    // Room for three lines whatever the text, so that the plane and its
    // pictures keep one size for one window size.
    pointText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pointText_->setFixedHeight(3 * pointText_->fontMetrics().lineSpacing() + 4);
    baseFontSize_ = font().pointSizeF() > 0 ? font().pointSizeF() : 9.0;

    workingCaption_->setObjectName(QStringLiteral("workingCaption"));
    QFont bold = workingCaption_->font();
    bold.setBold(true);
    workingCaption_->setFont(bold);
    workingCaption_->setBuddy(workingText_);

    workingText_->setObjectName(QStringLiteral("workingText"));
    workingText_->setReadOnly(true);
    // Select All and Copy from the keyboard copy the text, not the picture.
    workingText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    workingText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    workingText_->setPlaceholderText(kWorkingPlaceholder);
    workingText_->setMinimumHeight(60);
    NameControl(workingText_, "Working", "The numbers the program used for its diagnosis");

    // The base-excess school beside the program's own: its view of the
    // plane (Ctrl+B or Alt+V), its slopes (Alt+C) and its reading under the
    // working.
    sbeViewCheck_->setObjectName(QStringLiteral("sbeViewCheck"));
    NameControl(sbeViewCheck_, "SBE view", "Shows the plane as base excess against pCO2");
    connect(sbeViewCheck_, &QCheckBox::toggled, this,
            [this](bool on) { ShowPlane(on ? MapPlane::BaseExcess : MapPlane::Bicarbonate); });
    copenhagenCoefficientsButton_->setObjectName(QStringLiteral("copenhagenCoefficientsButton"));
    copenhagenCoefficientsButton_->setAutoDefault(false);
    connect(copenhagenCoefficientsButton_, &QPushButton::clicked, this,
            [this] { OpenCopenhagenCoefficientsWindow(this); });
    copenhagenText_->setObjectName(QStringLiteral("copenhagenText"));
    copenhagenText_->setReadOnly(true);
    copenhagenText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    copenhagenText_->setPlaceholderText(
        QStringLiteral("The Copenhagen reading of the same status shows here beside the working."));
    copenhagenText_->setMinimumHeight(40);
    NameControl(copenhagenText_, kCopenhagenHeading,
                "The base-excess reading of the status and whether it agrees with the program's");

    // The plane with its options, and the texts beside it in a wide window,
    // under it in a tall one, or folded away.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(body_, 1);
    auto* planeColumn = new QVBoxLayout();
    planeColumn->addWidget(mapView_, 1);
    auto* options = new QHBoxLayout();
    options->addWidget(zoomCheck_);
    options->addWidget(trailCheck_);
    options->addStretch(1);
    options->addWidget(planeOnlyButton_);
    planeColumn->addLayout(options);
    body_->addLayout(planeColumn, 3);
    body_->addWidget(texts_, 2);
    auto* texts = new QVBoxLayout(texts_);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(pointText_);
    texts->addWidget(workingCaption_);
    texts->addWidget(workingText_, 1);
    // The second school's controls head its reading, on a row of their own
    // so that the window stays as narrow as a small screen needs.
    auto* copenhagen = new QHBoxLayout();
    copenhagen->addWidget(sbeViewCheck_);
    copenhagen->addStretch(1);
    copenhagen->addWidget(copenhagenCoefficientsButton_);
    texts->addLayout(copenhagen);
    texts->addWidget(copenhagenText_, 1);
    // A small button, so that the plane's row stays as narrow as the window
    // beside the main window on a small screen.
    planeOnlyButton_->setObjectName(QStringLiteral("planeOnlyButton"));
    planeOnlyButton_->setCheckable(true);
    planeOnlyButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    planeOnlyButton_->setToolTip(
        QStringLiteral("Plane only: folds the texts away and back (Ctrl+T)"));
    NameControl(planeOnlyButton_, "Plane only",
                "Folds the texts away so that the plane fills the window, and back");
    connect(planeOnlyButton_, &QToolButton::toggled, texts_, [this](bool on) {
        texts_->setVisible(!on);
        planeOnlyButton_->setIcon(style()->standardIcon(on ? QStyle::SP_TitleBarNormalButton
                                                           : QStyle::SP_TitleBarMaxButton));
        Arrange();
    });

    AddWindowAction(this, "copyPictureAction", QStringLiteral("Copy Picture"), {QKeySequence::Copy},
                    [this] { mapView_->CopyPicture(); });
    AddWindowAction(this, "savePictureAction", QStringLiteral("Save Picture As..."),
                    {QKeySequence::Save}, [this] { mapView_->SavePictureAs(); });
    AddWindowAction(this, "printPictureAction", QStringLiteral("Print..."), {QKeySequence::Print},
                    [this] { mapView_->PrintPicture(); });
    // The desktop's close key and Esc, as a dialog closes.
    AddWindowAction(this, "mapCloseAction", QStringLiteral("Close"),
                    QKeySequence::keyBindings(QKeySequence::Close) << QKeySequence(Qt::Key_Escape),
                    [this] { close(); });
    AddWindowAction(this, "sbeViewAction", QStringLiteral("SBE View"),
                    {QKeySequence(Qt::CTRL | Qt::Key_B)},  // B for base excess
                    [this] { sbeViewCheck_->toggle(); });
    AddWindowAction(this, "planeOnlyAction", QStringLiteral("Plane Only"),
                    {QKeySequence(Qt::CTRL | Qt::Key_T)},  // T for the texts
                    [this] { planeOnlyButton_->toggle(); });
    AddWindowAction(this, "electrolytesAction", QStringLiteral("Electrolytes"),
                    {QKeySequence(Qt::CTRL | Qt::Key_G)},  // G for gap
                    [this] {
                        if (ElectrolytesCommand()) ElectrolytesCommand()(this);
                    });
    InstallContextHelp(this, kAcidBaseMapHelpTopic);

    // Many changes in one command (an exam set of 2000 cases) make one refresh.
    refresh_->setSingleShot(true);
    refresh_->setInterval(0);
    connect(refresh_, &QTimer::timeout, this, &AcidBaseMapWindow::RefreshNow);
    StateSignals& news = StateChangeSignals();
    connect(&news, &StateSignals::StatusChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::FactorsChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::CopenhagenChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::ElectrolytesChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::DiagnosisChanged, this, &AcidBaseMapWindow::SetDiagnosis);
    RefreshNow();
    // The smallest window is the one with the texts under the plane; with them
    // beside it, it would not let itself be narrowed back to that.
    setMinimumSize(minimumSizeHint());
}

void AcidBaseMapWindow::Schedule() {
    if (!refresh_->isActive()) refresh_->start();
}

void AcidBaseMapWindow::Follow() { Schedule(); }

void AcidBaseMapWindow::zoomCheck_Click() {
    MapScene scene = mapView_->Scene();
    scene.zoomed = zoomCheck_->isChecked();
    mapView_->SetScene(scene);
}

void AcidBaseMapWindow::trailCheck_Click() {
    trail_.clear();
    MapScene scene = mapView_->Scene();
    scene.trail.clear();
    mapView_->SetScene(scene);
}

void AcidBaseMapWindow::SetDiagnosis(const QString& text) {
    diagnosis_ = text;
    // The working taken when the diagnosis was shown; it stays even if the
    // coefficients or the status change before the next Interpret.
    if (text.isEmpty())
        working_.reset();
    else if (ShownDiagnosisWorking())
        working_ = ShownDiagnosisWorking();
    else
        working_ = WorkOutStatus(AppState.Status, AppState.Factors);
    Schedule();
}

void AcidBaseMapWindow::RefreshNow() {
    refresh_->stop();
    const MapScene& shown = mapView_->Scene();
    const bool moved =
        !shown.status || *shown.status != AppState.Status || shown.factors != AppState.Factors;
    const SbeScene& sbeShown = mapView_->SbeSceneShown();
    const bool sbeMoved = !sbeShown.status || *sbeShown.status != AppState.Status ||
                          sbeShown.coefficients != AppState.Copenhagen;
    if (moved) {
        // The case on show joins the trail when the next one comes.
        if (trailCheck_->isChecked() && shown.status &&
            (shown.status->pCO2 != AppState.Status.pCO2 ||
             shown.status->HCO3 != AppState.Status.HCO3)) {
            trail_.emplace_back(shown.status->pCO2, shown.status->HCO3);
            if (trail_.size() > kTrailLength) trail_.erase(trail_.begin());
        }
        MapScene scene;
        scene.factors = AppState.Factors;
        scene.status = AppState.Status;
        scene.zoomed = zoomCheck_->isChecked();
        scene.trail = trail_;
        scene.consistent = IsConsistent(AppState.Status);
        mapView_->SetScene(scene);
    }
    if (sbeMoved) {
        SbeScene scene;
        scene.coefficients = AppState.Copenhagen;
        scene.status = AppState.Status;
        scene.consistent = IsConsistent(AppState.Status);
        mapView_->SetSbeScene(scene);
    }
    if (moved || sbeMoved) ShowPointText();
    // The plane's description: the point, its nearest lines and the diagnosis on show.
    QString description = pointText_->text();
    if (!diagnosis_.isEmpty())
        description +=
            QStringLiteral(". Diagnosis: ") +
            diagnosis_.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).join(QStringLiteral("; "));
    if (mapView_->accessibleDescription() != description)
        mapView_->setAccessibleDescription(description);
    QString working;
    if (working_ && DiagnosisOf(*working_) != diagnosis_) {
        // Made before the coefficients last changed: its numbers are not
        // to be had any more, and other numbers would contradict it.
        working = QStringLiteral(
            "The diagnosis in the main window was made with other coefficients than the ones "
            "in use now. Interpret again to see its working.");
    } else if (working_) {
        working = QString::fromStdString(tolvane::WorkingText(*working_));
        if (working_->factors != AppState.Factors)
            working += QStringLiteral(
                "\n\nThe coefficients have changed since this diagnosis; the lines above show "
                "the new ones. Interpret again to use them.");
        if (working_->status != AppState.Status)
            working += QStringLiteral(
                "\n\nThe status has changed since this diagnosis; the point on the map shows the "
                "new values, this working the values the diagnosis was made from. Interpret "
                "again to work out the new ones.");
    }
    if (workingText_->toPlainText() != working) workingText_->setPlainText(working);

    // The Copenhagen reading of the status that the working was made from,
    // under the slopes in use now, so that the agreement speaks of the
    // same case as the working above it.
    QString copenhagen;
    if (working_) {
        QStringList lines;
        for (const std::string& line :
             CopenhagenLines(ReadCopenhagen(working_->status, AppState.Copenhagen), *working_))
            lines << QString::fromStdString(line);
        // The electrolyte lines under it, once the case's electrolytes are known.
        const ElectrolyteValues& e = AppState.Electrolytes;
        if (working_->status == AppState.Status && !(std::isnan(e.Na) && std::isnan(e.Cl))) {
            lines << QString();
            for (const std::string& line : ElectrolyteLines(ReadElectrolytes(e, *working_)))
                lines << QString::fromStdString(line);
        }
        copenhagen = lines.join(QLatin1Char('\n'));
    }
    if (copenhagenText_->toPlainText() != copenhagen) copenhagenText_->setPlainText(copenhagen);
}

void AcidBaseMapWindow::ShowPlane(MapPlane plane) {
    mapView_->SetPlane(plane);
    if (sbeViewCheck_->isChecked() != (plane == MapPlane::BaseExcess))
        sbeViewCheck_->setChecked(plane == MapPlane::BaseExcess);
    ShowPointText();
    RefreshNow();  // the plane's description follows the point's words
}

void AcidBaseMapWindow::ShowPointText() {
    SetLabelText(*pointText_, mapView_->Plane() == MapPlane::BaseExcess
                                  ? DescribeSbePoint(AppState.Status, AppState.Copenhagen)
                                  : DescribeStatusPoint(AppState.Status, AppState.Factors));
}

// ---------------------------------------------------------------------------

namespace {

QPointer<AcidBaseMapWindow>& TheMap() {
    static QPointer<AcidBaseMapWindow> map;
    return map;
}

}  // namespace

AcidBaseMapWindow* ShowAcidBaseMap(QWidget* owner, const QString& diagnosis) {
    QPointer<AcidBaseMapWindow>& map = TheMap();
    if (!map) {
        map = new AcidBaseMapWindow();
        if (owner != nullptr) {
            DeleteWithOwner(map, owner);
            // Beside the owner when there is room, else below its toolbar.
            const QWidget* host = owner->window();
            if (host->screen() != nullptr)
                map->resize(AcidBaseMapWindow::SizeFor(host->screen()->availableGeometry()));
            MoveBeside(map, host, {kMapNarrowest, ToolBarsOf(host), kMapLowest});
        }
    }
    // A second request keeps the working of the diagnosis it already holds.
    if (diagnosis != map->Diagnosis()) map->SetDiagnosis(diagnosis);
    map->RefreshNow();
    BringForward(map);
    return map;
}

AcidBaseMapWindow* ExistingAcidBaseMap() { return TheMap(); }

void SetMapElectrolytesCommand(std::function<void(QWidget* owner)> command) {
    ElectrolytesCommand() = std::move(command);
}

}  // namespace tolvane
