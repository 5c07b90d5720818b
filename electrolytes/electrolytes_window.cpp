// SPDX-License-Identifier: GPL-3.0-or-later
// The Electrolytes window: its value boxes, the reading shown and the case it
// follows.
#include "electrolytes/electrolytes_window.h"

#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "electrolytes/gamblegram_painter.h"
#include "electrolytes/pco2_units_box.h"
#include "engine/consistency.h"
#include "engine/electrolytes_text.h"
#include "engine/formats.h"
#include "engine/units.h"
#include "gui/save_file_as.h"
#include "gui/state_signals.h"
#include "help/context_help.h"
#include "map/acid_base_map_view.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/print_job.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/focus_mark.h"
#include "platform/widgets/window_actions.h"
#include "platform/widgets/window_placement.h"

namespace tolvane {

namespace {

constexpr const char* kSuggestedName = "gamblegram.png";

// A value box whose whole text is taken by what is typed, however the focus
// came: "not entered" gives way to the first digit.
class ValueBox final : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QDoubleSpinBox::focusInEvent(event);
        selectAll();
    }
};

int DecimalsOf(double step) { return step < 1.0 ? 1 : 0; }

// The case on show, with pCO2 in the units chosen.
QString CaseText(const BloodGasStatus& s, PressureUnits units) {
    return QStringLiteral("Case: pH %1, pCO2 %2, [HCO3] %3 mmol/L")
        .arg(Text(FormatPattern(s.pH, "##.##")), Text(pCO2Text(s.pCO2, units)),
             Text(FormatGeneral(s.HCO3)));
}

}  // namespace

ElectrolytesWindow::ElectrolytesWindow()
    : QWidget(nullptr, Qt::Window),
      caseText_(new QLabel(this)),
      pCO2Units_(NewpCO2UnitsBox(this)),
      albuminUnit_(new QComboBox(this)),
      readingText_(new QPlainTextEdit(this)),
      gamblegram_(new GamblegramView(this)),
      refresh_(new QTimer(this)) {
    setObjectName(QStringLiteral("Electrolytes"));
    setWindowTitle(QStringLiteral("Electrolytes"));
    NameControl(this, "Electrolytes");
    resize(720, 640);

    caseText_->setObjectName(QStringLiteral("caseText"));
    caseText_->setTextFormat(Qt::PlainText);
    caseText_->setWordWrap(true);
    NameControl(caseText_, "Case", "The case on show whose electrolytes these are");
    albuminUnit_->setObjectName(QStringLiteral("albuminUnitCombo"));
    albuminUnit_->addItems({QStringLiteral("g/L"), QStringLiteral("g/dL")});
    NameControl(albuminUnit_, "Albumin unit");

    auto* measured = new QGroupBox(QStringLiteral("The case's electrolytes"), this);
    measured->setObjectName(QStringLiteral("measuredGroup"));
    auto* measuredForm = new QFormLayout(measured);
    auto* limits = new QGroupBox(QStringLiteral("Normal values (laboratories differ)"), this);
    limits->setObjectName(QStringLiteral("limitsGroup"));
    auto* limitsForm = new QFormLayout(limits);
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const std::string key(row.key);
        std::string name;
        for (char c : key) name += c == '-' ? '_' : c;
        QDoubleSpinBox* box = AddBox(row, ("spin_" + name).c_str());
        box->setParent(std::isnan(row.defaultValue) ? measured : limits);
        QFormLayout* form = std::isnan(row.defaultValue) ? measuredForm : limitsForm;
        auto* label =
            new QLabel(QString::fromUtf8(row.name.data(), row.name.size()) + QLatin1Char(':'),
                       form->parentWidget());
        label->setObjectName(QStringLiteral("label_") + QString::fromStdString(name));
        label->setBuddy(box);
        form->addRow(label, box);
        if (row.field == &ElectrolyteValues::albumin) form->addRow(QString(), albuminUnit_);
    }
    albuminUnit_->setParent(measured);
    auto* unitsRow = new QHBoxLayout();
    auto* unitsLabel = new QLabel(QStringLiteral("p&CO2 in:"), this);
    unitsLabel->setObjectName(QStringLiteral("pCO2UnitsLabel"));
    unitsLabel->setBuddy(pCO2Units_);
    unitsRow->addWidget(caseText_, 1);
    unitsRow->addWidget(unitsLabel);
    unitsRow->addWidget(pCO2Units_);

    readingText_->setObjectName(QStringLiteral("readingText"));
    readingText_->setReadOnly(true);
    readingText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    readingText_->setMinimumHeight(150);
    NameControl(readingText_, kElectrolyteHeading,
                "The anion gap, its correction for albumin and the delta ratio");

    auto* entries = new QVBoxLayout();
    entries->addWidget(measured);
    entries->addWidget(limits);
    entries->addStretch(1);
    auto* top = new QHBoxLayout();
    top->addLayout(entries);
    top->addWidget(gamblegram_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(unitsRow);
    layout->addLayout(top, 3);
    layout->addWidget(readingText_, 2);

    connect(albuminUnit_, &QComboBox::currentIndexChanged, this,
            &ElectrolytesWindow::albuminUnit_Change);

    AddWindowAction(this, "copyPictureAction", QStringLiteral("Copy Picture"),
                    {QKeySequence(QKeySequence::Copy)}, [this] { CopyPicture(); });
    AddWindowAction(this, "savePictureAction", QStringLiteral("Save Picture As..."),
                    {QKeySequence(QKeySequence::Save)}, [this] { SavePictureAs(); });
    AddWindowAction(this, "printPictureAction", QStringLiteral("Print..."),
                    {QKeySequence(QKeySequence::Print)}, [this] { PrintPicture(); });
    AddWindowAction(this, "electrolytesCloseAction", QStringLiteral("Close"),
                    {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)},
                    [this] { close(); });
    InstallContextHelp(this, kElectrolytesHelpTopic);
    // Tab goes through the case's values first, Na first, then the normal
    // values, the units, the reading and the picture.
    std::vector<QWidget*> order(boxes_.begin(), boxes_.begin() + 4);
    order.push_back(albuminUnit_);
    order.insert(order.end(), boxes_.begin() + 4, boxes_.end());
    order.insert(order.end(), {pCO2Units_, readingText_, gamblegram_});
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    boxes_.front()->setFocus();

    refresh_->setSingleShot(true);
    refresh_->setInterval(0);
    connect(refresh_, &QTimer::timeout, this, &ElectrolytesWindow::RefreshNow);
    StateSignals& news = StateChangeSignals();
    const auto schedule = [this] {
        if (!refresh_->isActive()) refresh_->start();
    };
    connect(&news, &StateSignals::StatusChanged, this, [this, schedule] {
        if (!followed_) schedule();
    });
    connect(&news, &StateSignals::FactorsChanged, this, schedule);
    connect(&news, &StateSignals::ElectrolytesChanged, this, schedule);
    RefreshNow();
}

QDoubleSpinBox* ElectrolytesWindow::AddBox(const ElectrolyteRow& row, const char* objectName) {
    auto* box = new ValueBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setDecimals(DecimalsOf(row.step));
    box->setSingleStep(row.step);
    // One step below the range means "not entered" for a measurement.
    const bool measurement = std::isnan(row.defaultValue);
    box->setRange(measurement ? row.minimum - row.step : row.minimum, row.maximum);
    if (measurement) box->setSpecialValueText(QStringLiteral("not entered"));
    box->setSuffix(QLatin1Char(' ') + QString::fromUtf8(row.unit.data(), row.unit.size()));
    box->setKeyboardTracking(false);
    box->setAccessibleName(QString::fromUtf8(row.name.data(), row.name.size()));
    connect(box, &QDoubleSpinBox::valueChanged, this, &ElectrolytesWindow::ValueChanged);
    boxes_.push_back(box);
    return box;
}

void ElectrolytesWindow::ShowValues(const ElectrolyteValues& values) {
    showing_ = true;
    const bool dL = values.albuminUnit == AlbuminUnit::GramsPerDecilitre;
    albuminUnit_->setCurrentIndex(dL ? 1 : 0);
    for (std::size_t i = 0; i < kElectrolyteTable.size(); ++i) {
        const ElectrolyteRow& row = kElectrolyteTable[i];
        QDoubleSpinBox* box = boxes_[i];
        const bool albumin = row.field == &ElectrolyteValues::albumin ||
                             row.field == &ElectrolyteValues::normalAlbumin;
        const double scale = albumin && dL ? 1.0 / kGramsPerLitrePerGramPerDecilitre : 1.0;
        const bool measurement = std::isnan(row.defaultValue);
        const double step = row.step * scale;
        box->setDecimals(DecimalsOf(step));
        box->setSingleStep(step);
        box->setRange(measurement ? (row.minimum - row.step) * scale : row.minimum * scale,
                      row.maximum * scale);
        if (albumin) box->setSuffix(dL ? QStringLiteral(" g/dL") : QStringLiteral(" g/L"));
        const float value = values.*row.field;
        box->setValue(std::isnan(value) ? box->minimum() : value * scale);
        // What is typed next replaces the whole text, as after Tab.
        if (box->hasFocus()) box->selectAll();
    }
    showing_ = false;
}

void ElectrolytesWindow::ValueChanged() {
    if (showing_) return;
    ElectrolyteValues values = AppState.Electrolytes;
    values.albuminUnit = albuminUnit_->currentIndex() == 1 ? AlbuminUnit::GramsPerDecilitre
                                                           : AlbuminUnit::GramsPerLitre;
    const bool dL = values.albuminUnit == AlbuminUnit::GramsPerDecilitre;
    for (std::size_t i = 0; i < kElectrolyteTable.size(); ++i) {
        const ElectrolyteRow& row = kElectrolyteTable[i];
        const QDoubleSpinBox* box = boxes_[i];
        const bool albumin = row.field == &ElectrolyteValues::albumin ||
                             row.field == &ElectrolyteValues::normalAlbumin;
        const double scale = albumin && dL ? kGramsPerLitrePerGramPerDecilitre : 1.0;
        const bool measurement = std::isnan(row.defaultValue);
        const bool empty = measurement && box->value() == box->minimum();
        const float value = empty ? kNotEntered : static_cast<float>(box->value() * scale);
        // Another window's case keeps its measurements; the main window's
        // are the state's.
        if (measurement && followed_) {
            followedValues_.*row.field = value;
            values.*row.field = AppState.Electrolytes.*row.field;
        } else {
            values.*row.field = value;
        }
    }
    ApplyElectrolytes(values);
    // The state's news refreshes the window only when something of the run changed.
    if (followed_) RefreshNow();
}

void ElectrolytesWindow::albuminUnit_Change() {
    if (showing_) return;
    ElectrolyteValues values = AppState.Electrolytes;
    values.albuminUnit = albuminUnit_->currentIndex() == 1 ? AlbuminUnit::GramsPerDecilitre
                                                           : AlbuminUnit::GramsPerLitre;
    ApplyElectrolytes(values);  // the values held in g/L stay; the boxes show them in the unit
}

const BloodGasStatus& ElectrolytesWindow::ShownStatus() const {
    return followed_ ? followedStatus_ : AppState.Status;
}

ElectrolyteValues ElectrolytesWindow::ShownElectrolytes() const {
    if (!followed_) return AppState.Electrolytes;
    ElectrolyteValues values = AppState.Electrolytes;
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        if (std::isnan(row.defaultValue)) values.*row.field = followedValues_.*row.field;
    }
    return values;
}

void ElectrolytesWindow::FollowCase(const QObject* owner, const BloodGasStatus& status,
                                    const ElectrolyteValues& measured) {
    followed_ = owner;
    followedStatus_ = status;
    followedValues_ = measured;
    RefreshNow();
}

void ElectrolytesWindow::FollowMainWindow() {
    followed_ = nullptr;
    RefreshNow();
}

bool ElectrolytesWindow::Follows(const QObject* owner) const {
    return owner != nullptr && followed_ == owner;
}

void ElectrolytesWindow::RefreshNow() {
    refresh_->stop();
    const BloodGasStatus& status = ShownStatus();
    const ElectrolyteValues values = ShownElectrolytes();
    ShowValues(values);
    SetLabelText(*caseText_, CaseText(status, AppState.pCO2Units));
    reading_ = ReadElectrolytes(values, WorkOutStatus(status, AppState.Factors));
    QStringList lines;
    if (!IsConsistent(status)) {
        lines << QStringLiteral(
            "The status on show does not fit the Henderson relation: the program reads no "
            "acid-base disorder from it, so the gap below is not read against one.");
    }
    for (const std::string& line : ElectrolyteLines(reading_)) lines << Text(line);
    const QString text = lines.join(QLatin1Char('\n'));
    if (readingText_->toPlainText() != text) readingText_->setPlainText(text);
    gamblegram_->SetReading(reading_);
}

void ElectrolytesWindow::CopyPicture() {
    Desktop().clipboard->SetPicture(gamblegram_->Picture(), gamblegram_->SvgPicture());
}

void ElectrolytesWindow::SavePictureAs() {
    SaveFileAs(this, "Save Picture As", kSuggestedName, "*.png *.svg",
               [this](const std::string& fileName) {
                   return PictureFileBytes(
                       fileName, [this] { return gamblegram_->Picture(); },
                       [this] { return gamblegram_->SvgPicture(); });
               });
}

void ElectrolytesWindow::PrintPicture() {
    const DialogOwnerScope owner(this);  // the window's own box
    RunPrintJob([this](Printer& printer) {
        printer.PrintPicture(gamblegram_->SvgPicture().toStdString());
    });
}

// ---------------------------------------------------------------------------

namespace {

QPointer<ElectrolytesWindow>& TheWindow() {
    static QPointer<ElectrolytesWindow> window;
    return window;
}

// The one window, made beside its first owner and gone with it.
ElectrolytesWindow* OpenElectrolytesWindow(QWidget* owner) {
    QPointer<ElectrolytesWindow>& window = TheWindow();
    if (!window) {
        window = new ElectrolytesWindow();
        if (owner != nullptr) {
            DeleteWithOwner(window, owner->window());
            MoveBeside(window, owner->window());
        }
    }
    return window;
}

}  // namespace

ElectrolytesWindow* ShowElectrolytesWindow(QWidget* owner) {
    ElectrolytesWindow* window = OpenElectrolytesWindow(owner);
    window->FollowMainWindow();
    BringForward(window);
    return window;
}

ElectrolytesWindow* ShowElectrolytesWindow(QWidget* owner, const BloodGasStatus& status,
                                           const ElectrolyteValues& measured) {
    ElectrolytesWindow* window = OpenElectrolytesWindow(owner);
    window->FollowCase(owner->window(), status, measured);
    BringForward(window);
    return window;
}

ElectrolytesWindow* ExistingElectrolytesWindow() { return TheWindow(); }

}  // namespace tolvane
