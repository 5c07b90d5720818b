// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/input_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QString>

#include "dialogs/hundredths.h"
#include "engine/formats.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "platform/qt/desktop_services.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/accessible_values.h"
#include "platform/widgets/control_geometry.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/focus_mark.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"
#include "platform/window_toolkit.h"

namespace tolvane {
namespace {

// Left edges of the two value columns: the first scale sits under the
// label of the quantity it sets.
constexpr int kLeftColumn = 240;
constexpr int kRightColumn = 2160;

// The gauge at 1440, 2295 wide, ends inside the window with the left
// column's margin on its right, so that its thumb shows up to 1000.
constexpr int kGaugeLeft = 1440;
constexpr int kGaugeWidth = 2295;
constexpr int kWindowWidth = kGaugeLeft + kGaugeWidth + kLeftColumn;  // 3975

// What the first scale's position stands for in each mode.
constexpr ScaleReading kPHReading{100, 2, nullptr};
constexpr ScaleReading kHReading{1, 0, "nmol/L"};

// The gauge in words: consistent at its rest value, otherwise how far [H+]
// lies above or below the Henderson expectation.
const QString kConsistent = QStringLiteral("consistent");

QString ConsistencyReading(double offBy) {
    if (std::fabs(offBy) <= 1.0) return kConsistent;
    return QStringLiteral("[H+] %1 nmol/L %2 the Henderson expectation")
        .arg(std::fabs(offBy), 0, 'f', 1)
        .arg(offBy > 0 ? QStringLiteral("above") : QStringLiteral("below"));
}

// The value labels show their number in large type.
QLabel* ValueLabel(QWidget* parent, const char* name, int left, int top, const char* text) {
    QLabel* label = MakeValueLabel(parent, name, text, TwipsRect(left, top, 1215, 495));
    label->setFont(SansSerifFont(18, true));
    return label;
}

QLabel* CaptionLabel(QWidget* parent, const char* name, int left, int top, int width,
                     const char* text) {
    return MakeCaption(parent, name, text, TwipsRect(left, top, width, 255), LineWrap::Off);
}

QScrollBar* Scale(QWidget* parent, const char* name, int left, int top, int minimum, int maximum,
                  int position) {
    return MakeScale(parent, name, TwipsRect(left, top, 1215, 255), {minimum, maximum}, position);
}

// Sets a scale at load time. A status from a trial case or an earlier mode
// switch can lie outside the scale's range; the range is widened first so
// that the status is kept rather than clamped. Widening never moves the
// position, so only setValue can notify.
void LoadPosition(QScrollBar* bar, int position) {
    if (position > bar->maximum()) bar->setMaximum(position);
    if (position < bar->minimum()) bar->setMinimum(position);
    bar->setValue(position);
}

}  // namespace

Form2::Form2(QWidget* parent) : QDialog(parent, FixedBorderFlags(Qt::Dialog)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Acid-Base Input"));
    setFont(SansSerifFont(8.25, true));
    setFixedSize(Twips(kWindowWidth), Twips(3210));
    PlaceWindow(this, 3000, 1515);

    manipH = new QRadioButton(QStringLiteral("pH"), this);
    manipH->setObjectName(QStringLiteral("manipH"));
    PlaceControl(manipH, 240, 120, 615, 255);
    manipH->setChecked(true);
    maniH = new QRadioButton(QStringLiteral("[H+] nmol/L"), this);
    maniH->setObjectName(QStringLiteral("maniH"));
    PlaceControl(maniH, 2160, 120, 1455, 255);

    lblpH = ValueLabel(this, "lblpH", 240, 360, "7.44");
    lblH = ValueLabel(this, "lblH", 2160, 360, "40");
    hsbpH = Scale(this, "hsbpH", 240, 840, 544, 870, 740);
    NameControl(lblpH, "pH value", "pH of the status being entered");
    NameControl(lblH, "H+ value", "[H+] in nmol/L of the status being entered");
    NameControl(hsbpH, "pH scale", "Sets the pH, or the [H+] when [H+] nmol/L is chosen");
    SetScaleReading(*hsbpH, kPHReading);

    Label3 = CaptionLabel(this, "Label3", 240, 1425, 1215, "pCO2 mmHg");
    Label4 = CaptionLabel(this, "Label4", 2160, 1440, 1455, "[HCO3-] mmol/L");
    lblpCO2 = ValueLabel(this, "lblpCO2", 240, 1680, "40");
    lblHCO3 = ValueLabel(this, "lblHCO3", 2160, 1680, "24");
    hsbpCO2 = Scale(this, "hsbpCO2", 240, 2160, 10, 150, 40);
    hsbHCO3 = Scale(this, "hsbHCO3", 2160, 2160, 10, 1300, 240);
    NameControl(lblpCO2, "pCO2 value", "pCO2 in mmHg of the status being entered");
    NameControl(lblHCO3, "HCO3 value", "[HCO3] in mmol/L of the status being entered");
    NameControl(hsbpCO2, "pCO2 scale", "Sets the pCO2 in mmHg");
    NameControl(hsbHCO3, "HCO3 scale", "Sets the [HCO3] in mmol/L");
    SetScaleReading(*hsbpCO2, {1, 0, "mmHg"});
    SetScaleReading(*hsbHCO3, {10, 1, "mmol/L"});

    Command1 = MakeButton(this, "Command1", "OK", TwipsRect(240, 2640, 1215, 375));

    Slider1 = new FocusMarkedGauge(Qt::Horizontal, this);
    // Before anything asks for its interface: the gauge only shows, and at
    // its rest value until SetSlider first runs.
    SetIndicatorReading(*Slider1, kConsistent);
    PlaceNamed(Slider1, "Slider1", TwipsRect(kGaugeLeft, 2640, kGaugeWidth, 270));
    Slider1->setRange(0, 1000);
    Slider1->setValue(500);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(100);
    Slider1->setFocusPolicy(Qt::StrongFocus);
    NameControl(Slider1, "Consistency gauge",
                "How far [H+] lies from the Henderson expectation; mid-scale when consistent");

    Label1 = new QLabel(QStringLiteral("0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->adjustSize();
    Label1->move(Twips(2520), Twips(3000));

    connect(hsbpH, &QScrollBar::valueChanged, this, &Form2::hsbpH_Change);
    connect(hsbpCO2, &QScrollBar::valueChanged, this, &Form2::hsbpCO2_Change);
    connect(hsbHCO3, &QScrollBar::valueChanged, this, &Form2::hsbHCO3_Change);
    connect(manipH, &QRadioButton::clicked, this, &Form2::manipH_Click);
    connect(maniH, &QRadioButton::clicked, this, &Form2::maniH_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    SetKeyboardOrder({hsbpH, hsbpCO2, hsbHCO3, Command1, manipH, maniH, Slider1});

    SetHelpTopic(manipH, 8);
    SetHelpTopic(maniH, 9);
    SetHelpTopic(lblpH, 10);
    SetHelpTopic(lblH, 11);
    SetHelpTopic(hsbpH, 12);
    SetHelpTopic(lblpCO2, 13);
    SetHelpTopic(lblHCO3, 14);
    SetHelpTopic(hsbpCO2, 15);
    SetHelpTopic(hsbHCO3, 16);
    SetHelpTopic(Command1, 17);
    SetHelpTopic(Slider1, 18);
    InstallContextHelp(this, 1);
    InstallWhatsThisMenus(this);
}

void Form2::Load() {
    const BloodGasStatus& status = AppState.Status;
    // Each step reads the status as the previous steps' handlers left it.
    SetLabelText(*lblpH, Text(FormatPattern(status.pH, "##.##")));
    LoadPosition(hsbpH, HundredthsPosition(status.pH));
    SetLabelText(*lblH, Text(FormatPattern(status.H, "####")));
    LoadPosition(hsbpCO2, RoundToInt(static_cast<double>(status.pCO2)));
    LoadPosition(hsbHCO3, RoundToInt(static_cast<double>(status.HCO3) * 10.0));
    // The arrow keys move the pH scale as soon as the window shows.
    hsbpH->setFocus(Qt::OtherFocusReason);
}

void Form2::SetSlider() {
    const BloodGasStatus& status = AppState.Status;
    const double expected = ExpectedH(status.pCO2, status.HCO3);
    const double deviation = std::fabs(static_cast<double>(status.H) - expected);
    // Within 1 nmol/L the status is consistent and the gauge rests mid-scale.
    gaugeValue_ = deviation > 1.0 ? RoundToInt32(status.H / expected * 500.0) : 500;
    Slider1->setValue(std::clamp(gaugeValue_, Slider1->minimum(), Slider1->maximum()));
    SetIndicatorReading(*Slider1, ConsistencyReading(static_cast<double>(status.H) - expected));
}

void Form2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form2::InPHMode() const { return manipH->isChecked(); }

void Form2::hsbpH_Change() {
    if (reconfiguringPHScale_) return;
    BloodGasStatus status = AppState.Status;
    const int position = hsbpH->value();
    if (InPHMode()) {
        status.pH = Hundredths(position);
        SetLabelText(*lblpH, Text(FormatGeneral(status.pH)));
        status.H = static_cast<float>(HFromPH(status.pH));
        SetLabelText(*lblH, Text(FormatPattern(status.H, "####")));
    } else {
        status.H = static_cast<float>(position);
        SetLabelText(*lblH, Text(FormatGeneral(status.H)));
        status.pH = static_cast<float>(PHFromH(status.H));
        SetLabelText(*lblpH, Text(FormatPattern(status.pH, "##.##")));
    }
    ShowStatus(status);
    SetSlider();
}

void Form2::hsbpCO2_Change() {
    BloodGasStatus status = AppState.Status;
    status.pCO2 = static_cast<float>(hsbpCO2->value());
    SetLabelText(*lblpCO2, Text(FormatGeneral(status.pCO2)));
    ShowStatus(status);
    SetSlider();
}

void Form2::hsbHCO3_Change() {
    BloodGasStatus status = AppState.Status;
    status.HCO3 = static_cast<float>(hsbHCO3->value()) / 10.0f;
    SetLabelText(*lblHCO3, Text(FormatGeneral(status.HCO3)));
    ShowStatus(status);
    SetSlider();
}

void Form2::manipH_Click() { SwitchScaleMode(true); }

void Form2::maniH_Click() { SwitchScaleMode(false); }

// Reconfigures the first scale for pH or [H+]. The range and position
// changes may notify; the busy mark keeps the handler from rewriting a
// status that the switch must leave alone.
void Form2::SwitchScaleMode(bool pHMode) {
    const BloodGasStatus& status = AppState.Status;
    reconfiguringPHScale_ = true;
    SetScaleReading(*hsbpH, pHMode ? kPHReading : kHReading);
    hsbpH->move(Twips(pHMode ? kLeftColumn : kRightColumn), hsbpH->y());
    if (pHMode) {
        hsbpH->setMinimum(544);
        const float scaled = status.pH * 100.0f;
        hsbpH->setMaximum(scaled <= 870.0f ? 870 : HundredthsPosition(status.pH));
        hsbpH->setValue(HundredthsPosition(status.pH));
    } else {
        hsbpH->setMinimum(1);
        hsbpH->setMaximum(status.H <= 3600.0f ? 3600 : RoundToInt(status.H));
        hsbpH->setValue(RoundToInt(status.H));
    }
    reconfiguringPHScale_ = false;
}

void Form2::Command1_Click() {
    // Every value is already in AppState.Status.
    accept();
}

void OpenInputWindow(QWidget* owner) {
    auto form = std::make_unique<Form2>(owner);
    form->Load();
    Desktop().toolkit->ShowModal(*form);
}

}  // namespace tolvane
