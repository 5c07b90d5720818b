// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/acid_base_map_window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include "dialogs/focus_mark.h"
#include "engine/consistency.h"
#include "engine/copenhagen_text.h"
#include "engine/diagnosis.h"
#include "engine/working_text.h"
#include "help/context_help.h"
#include "map/acid_base_map_texts.h"
#include "map/copenhagen_coefficients_window.h"
#include "map/sbe_map_texts.h"
#include "output/replacing_file.h"
#include "platform/accessibility.h"
#include "platform/button_keys.h"
#include "platform/clipboard.h"
#include "platform/core_services.h"
#include "platform/desktop_services.h"
#include "platform/dialog_owner.h"
#include "platform/file_name_dialog.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/state_signals.h"
#include "platform/text_files.h"
#include "platform/window_placement.h"

namespace tolvane {

namespace {

constexpr const char* kPrintTitle = "Print";
constexpr const char* kSaveTitle = "Save Picture As";
constexpr const char* kSuggestedName = "acid-base-map.png";
constexpr const char* kPictureFilter = "*.png *.svg";
const QString kWorkingPlaceholder = QStringLiteral(
    "The working behind the diagnosis shows here while the main window shows it "
    "(after Interpret, Copy or Print).");

// The working of the diagnosis that the main window shows, taken when the
// diagnosis was shown, whether or not the map was open then: the map shows
// the working that decided, not one made again from what has changed since.
class WorkingAtDiagnosis final : private StateListener {
public:
    WorkingAtDiagnosis() { StateNews().Add(this); }
    ~WorkingAtDiagnosis() override { StateNews().Remove(this); }
    const std::optional<StatusWorking>& Working() const { return working_; }

private:
    void DiagnosisShown(const std::string& text) override {
        if (text.empty())
            working_.reset();
        else
            working_ = WorkOutStatus(AppState.Status, AppState.Factors);
    }
    std::optional<StatusWorking> working_;
};

WorkingAtDiagnosis& ShownDiagnosisWorking() {
    static WorkingAtDiagnosis working;
    return working;
}

// Listening from the start of the run, before any window hears of a
// diagnosis (and so before the map's own signals are told of it).
[[maybe_unused]] const WorkingAtDiagnosis& kListeningFromTheStart = ShownDiagnosisWorking();

// The working's text box. Its own Select All and Copy keys take the text
// while it has the focus, before the window's Copy Picture.
class WorkingTextEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
                event->accept();
                return true;
            }
        }
        return QPlainTextEdit::event(event);
    }
};

// The diagnosis text of a working, as the main window's label holds it.
QString DiagnosisOf(const StatusWorking& working) {
    return QString::fromStdString(working.record ? GetDiagnos(*working.record, "\r\n")
                                                 : std::string(kUnknownStatusText));
}

// The picture through the program's one writer of files the user names: a
// named pipe, device or folder is refused without being opened, and the
// bytes go to a new file beside the name that then takes it, so that a full
// disk or a failed write leaves an earlier file as it was.
bool WritePictureFile(const QString& fileName, const QByteArray& bytes, QString* why) {
    try {
        WriteReplacingFile(*Core().files, fileName.toStdString(), bytes.toStdString());
        return true;
    } catch (const FileError& failed) {
        *why = QString::fromStdString(failed.what());
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

namespace {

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

bool AcidBaseMapView::SavePicture(const QString& fileName, QString* why) const {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("svg")) {
        bytes = SvgPicture();
    } else if (suffix == QLatin1String("png")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!Picture().save(&buffer, "PNG")) {
            *why = QStringLiteral("\"%1\" cannot be written: the picture could not be made.")
                       .arg(fileName);
            return false;
        }
    } else {
        *why =
            QStringLiteral("A picture is saved as PNG or SVG: end the file name in .png or .svg.");
        return false;
    }
    return WritePictureFile(fileName, bytes, why);
}

void AcidBaseMapView::CopyPicture() { Desktop().clipboard->SetPicture(Picture(), SvgPicture()); }

void AcidBaseMapView::SavePictureAs() {
    const DialogOwnerScope owner(window());  // the map's own dialog and box
    const std::string chosen =
        Desktop().fileDialog->AskSave(kSaveTitle, kSuggestedName, kPictureFilter);
    if (chosen == kSuggestedName) return;  // cancelled
    const QString fileName = QString::fromStdString(chosen);
    // Only a regular file is asked about; anything else is refused below.
    if (QFileInfo(fileName).isFile() &&
        !Desktop().messages->AskYesNo(
            QStringLiteral("\"%1\" already exists. Replace it?").arg(fileName).toStdString(),
            kSaveTitle))
        return;
    QString why;
    if (!SavePicture(fileName, &why))
        Desktop().messages->Information(why.toStdString(), kSaveTitle);
}

void AcidBaseMapView::PrintPicture() {
    const DialogOwnerScope owner(window());  // the map's own box
    Printer& printer = *Desktop().printer;
    try {
        printer.PrintPicture(SvgPicture().toStdString());
        // An accepted job can still wait, such as on a paused printer.
        const std::string notice = printer.TakeJobNotice();
        if (!notice.empty()) Desktop().messages->Information(notice, kPrintTitle);
    } catch (const PrinterError& error) {
        Desktop().messages->Information(error.what(), kPrintTitle);
    }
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

// ---------------------------------------------------------------------------

AcidBaseMapWindow::AcidBaseMapWindow()
    : QWidget(nullptr, Qt::Window),
      view_(new AcidBaseMapView(this)),
      zoomCheck_(new QCheckBox(QStringLiteral("&Zoom near the normal point"), this)),
      trailCheck_(new QCheckBox(QStringLiteral("&Trail of the last cases"), this)),
      sbeView_(new QCheckBox(QStringLiteral("SBE &view"), this)),
      copenhagenButton_(new EnterPushButton(QStringLiteral("Copenhagen &Coefficients..."), this)),
      pointText_(new QLabel(this)),
      workingCaption_(new QLabel(QStringLiteral("The program's working"), this)),
      workingText_(new WorkingTextEdit(this)),
      copenhagenText_(new WorkingTextEdit(this)),
      refresh_(new QTimer(this)) {
    setObjectName(QStringLiteral("AcidBaseMap"));
    setWindowTitle(QStringLiteral("Acid-Base Map"));
    NameControl(this, "Acid-Base Map");
    resize(SizeFor(screen() ? screen()->availableGeometry() : QRect()));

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
    workingText_->setMinimumHeight(120);
    NameControl(workingText_, "Working", "The numbers the program used for its diagnosis");

    // The base-excess school beside the program's own: its view of the
    // plane (Ctrl+B or Alt+V), its slopes (Alt+C) and its reading under the
    // working.
    sbeView_->setObjectName(QStringLiteral("sbeViewCheck"));
    NameControl(sbeView_, "SBE view", "Shows the plane as base excess against pCO2");
    connect(sbeView_, &QCheckBox::toggled, this,
            [this](bool on) { ShowPlane(on ? MapPlane::BaseExcess : MapPlane::Bicarbonate); });
    copenhagenButton_->setObjectName(QStringLiteral("copenhagenCoefficientsButton"));
    copenhagenButton_->setAutoDefault(false);
    connect(copenhagenButton_, &QPushButton::clicked, this,
            [this] { OpenCopenhagenCoefficientsWindow(this); });
    copenhagenText_->setObjectName(QStringLiteral("copenhagenText"));
    copenhagenText_->setReadOnly(true);
    copenhagenText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    copenhagenText_->setPlaceholderText(
        QStringLiteral("The Copenhagen reading of the same status shows here beside the working."));
    copenhagenText_->setMinimumHeight(60);
    NameControl(copenhagenText_, kCopenhagenHeading,
                "The base-excess reading of the status and whether it agrees with the program's");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(view_, 3);
    auto* options = new QHBoxLayout();
    options->addWidget(zoomCheck_);
    options->addWidget(trailCheck_);
    options->addStretch(1);
    layout->addLayout(options);
    layout->addWidget(pointText_);
    layout->addWidget(workingCaption_);
    layout->addWidget(workingText_, 1);
    // The second school's controls head its reading, on a row of their own
    // so that the window stays as narrow as a small screen needs.
    auto* copenhagen = new QHBoxLayout();
    copenhagen->addWidget(sbeView_);
    copenhagen->addStretch(1);
    copenhagen->addWidget(copenhagenButton_);
    layout->addLayout(copenhagen);
    layout->addWidget(copenhagenText_, 1);

    auto* copy = new QAction(QStringLiteral("Copy Picture"), this);
    copy->setObjectName(QStringLiteral("copyPictureAction"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, view_, &AcidBaseMapView::CopyPicture);
    auto* save = new QAction(QStringLiteral("Save Picture As..."), this);
    save->setObjectName(QStringLiteral("savePictureAction"));
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, view_, &AcidBaseMapView::SavePictureAs);
    auto* print = new QAction(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("printPictureAction"));
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, view_, &AcidBaseMapView::PrintPicture);
    auto* close = new QAction(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("mapCloseAction"));
    // The desktop's close key and Esc, as a dialog closes.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    closeKeys << QKeySequence(Qt::Key_Escape);
    close->setShortcuts(closeKeys);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    auto* sbeView = new QAction(QStringLiteral("SBE View"), this);
    sbeView->setObjectName(QStringLiteral("sbeViewAction"));
    sbeView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));  // B for base excess
    sbeView->setShortcutContext(Qt::WindowShortcut);
    connect(sbeView, &QAction::triggered, sbeView_, &QCheckBox::toggle);
    addActions({copy, save, print, close, sbeView});
    InstallContextHelp(this, kAcidBaseMapHelpTopic);

    // Many changes in one command (an exam set of 2000 cases) make one refresh.
    refresh_->setSingleShot(true);
    refresh_->setInterval(0);
    connect(refresh_, &QTimer::timeout, this, &AcidBaseMapWindow::RefreshNow);
    StateSignals& news = StateChangeSignals();
    connect(&news, &StateSignals::StatusChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::FactorsChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::CopenhagenChanged, this, &AcidBaseMapWindow::Follow);
    connect(&news, &StateSignals::DiagnosisChanged, this, &AcidBaseMapWindow::SetDiagnosis);
    RefreshNow();
}

void AcidBaseMapWindow::Schedule() {
    if (!refresh_->isActive()) refresh_->start();
}

void AcidBaseMapWindow::Follow() { Schedule(); }

void AcidBaseMapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double scale = std::clamp(std::min(width() / 640.0, height() / 760.0), 1.0, 2.5);
    if (std::abs(scale - textScale_) < 0.05) return;
    textScale_ = scale;
    QFont grown = font();
    grown.setPointSizeF(baseFontSize_ * scale);
    for (QWidget* text : std::initializer_list<QWidget*>{pointText_, workingText_, zoomCheck_,
                                                         trailCheck_, workingCaption_, sbeView_,
                                                         copenhagenButton_, copenhagenText_}) {
        QFont f = grown;
        f.setBold(text->font().bold());
        text->setFont(f);
    }
    pointText_->setFixedHeight(3 * pointText_->fontMetrics().lineSpacing() + 4);
}

void AcidBaseMapWindow::zoomCheck_Click() {
    MapScene scene = view_->Scene();
    scene.zoomed = zoomCheck_->isChecked();
    view_->SetScene(scene);
}

void AcidBaseMapWindow::trailCheck_Click() {
    trail_.clear();
    MapScene scene = view_->Scene();
    scene.trail.clear();
    view_->SetScene(scene);
}

QSize AcidBaseMapWindow::SizeFor(const QRect& available) {
    QSize size(640, 900);
    // Room for the window's frame and title bar.
    if (available.isValid()) size = size.boundedTo(available.size() - QSize(16, 40));
    return size;
}

QRect AcidBaseMapPlace(const QRect& ownerFrame, const QRect& available, const QRect& toolbar) {
    return PlaceBeside(ownerFrame, available, AcidBaseMapWindow::SizeFor(available),
                       {380, toolbar, 480});
}

void AcidBaseMapWindow::SetDiagnosis(const QString& text) {
    diagnosis_ = text;
    // The working taken when the diagnosis was shown; it stays even if the
    // coefficients or the status change before the next Interpret.
    if (text.isEmpty())
        working_.reset();
    else if (ShownDiagnosisWorking().Working())
        working_ = ShownDiagnosisWorking().Working();
    else
        working_ = WorkOutStatus(AppState.Status, AppState.Factors);
    Schedule();
}

void AcidBaseMapWindow::RefreshNow() {
    refresh_->stop();
    const MapScene& shown = view_->Scene();
    const bool moved =
        !shown.status || *shown.status != AppState.Status || shown.factors != AppState.Factors;
    const SbeScene& sbeShown = view_->SbeSceneShown();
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
        view_->SetScene(scene);
    }
    if (sbeMoved) {
        SbeScene scene;
        scene.coefficients = AppState.Copenhagen;
        scene.status = AppState.Status;
        scene.consistent = IsConsistent(AppState.Status);
        view_->SetSbeScene(scene);
    }
    if (moved || sbeMoved) ShowPointText();
    // The plane's description: the point, its nearest lines and the diagnosis on show.
    QString description = pointText_->text();
    if (!diagnosis_.isEmpty())
        description +=
            QStringLiteral(". Diagnosis: ") +
            diagnosis_.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).join(QStringLiteral("; "));
    if (view_->accessibleDescription() != description) view_->setAccessibleDescription(description);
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
        copenhagen = lines.join(QLatin1Char('\n'));
    }
    if (copenhagenText_->toPlainText() != copenhagen) copenhagenText_->setPlainText(copenhagen);
}

void AcidBaseMapWindow::ShowPlane(MapPlane plane) {
    view_->SetPlane(plane);
    if (sbeView_->isChecked() != (plane == MapPlane::BaseExcess))
        sbeView_->setChecked(plane == MapPlane::BaseExcess);
    ShowPointText();
    RefreshNow();  // the plane's description follows the point's words
}

void AcidBaseMapWindow::ShowPointText() {
    SetLabelText(*pointText_, view_->Plane() == MapPlane::BaseExcess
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
            // Without a parent it would outlive the main window.
            QObject::connect(owner, &QObject::destroyed, map.data(),
                             [window = map.data()] { delete window; });
            // Beside the owner when there is room, else below its toolbar.
            const QWidget* host = owner->window();
            const QScreen* screen = host->screen();
            if (screen != nullptr) {
                const QRect place = AcidBaseMapPlace(host->frameGeometry(),
                                                     screen->availableGeometry(), ToolBarsOf(host));
                map->resize(place.size());
                map->move(place.topLeft());
            } else {
                MoveBeside(map, host);
            }
        }
    }
    // A second request keeps the working of the diagnosis it already holds.
    if (diagnosis != map->Diagnosis()) map->SetDiagnosis(diagnosis);
    map->RefreshNow();
    map->show();
    if (map->isMinimized()) map->showNormal();
    map->raise();
    map->activateWindow();
    return map;
}

AcidBaseMapWindow* ExistingAcidBaseMap() { return TheMap(); }

}  // namespace tolvane
