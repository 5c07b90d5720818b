// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/options_window.h"

#include <cstdint>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>

#include "dialogs/dialog_controls.h"
#include "engine/formats.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "platform/accessibility.h"
#include "platform/desktop_services.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/window_toolkit.h"

namespace tolvane {
namespace {

// Help topics of the window and of its control groups in orvik.hlp.
constexpr int kWindowTopic = 2;
constexpr int kMinpCO2Topic = 19;
constexpr int kMaxpCO2Topic = 20;
constexpr int kMinpHTopic = 21;
constexpr int kMaxpHTopic = 22;
constexpr int kMinHCO3Topic = 23;
constexpr int kMaxHCO3Topic = 24;
constexpr int kExamsTopic = 25;
constexpr int kOKTopic = 26;
constexpr int kCancelTopic = 27;

QString Text(const std::string& text) { return QString::fromStdString(text); }

void SetGroupTopic(int topic, QWidget* caption, QWidget* value, QWidget* scale) {
    SetHelpTopic(caption, topic);
    SetHelpTopic(value, topic);
    SetHelpTopic(scale, topic);
}

// Columns of the minimum/maximum pairs and of the exam count.
constexpr int kpCO2X = 120;
constexpr int kHCO3X = 1800;
constexpr int kpHX = 3480;
constexpr int kExamsX = 5040;
constexpr int kWidth = 1335;
constexpr int kLineHeight = 255;
constexpr int kCaptionHeight = 495;  // room for two lines

}  // namespace

Form3::Form3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(SansSerifFont(8.25, true));
    const QRect frame = TwipsRect(1605, 1455, 6480, 3090);
    setGeometry(frame);
    setFixedSize(frame.size());

    auto caption = [this](const char* name, const char* text, int x, int y) {
        return MakeCaption(this, name, text, TwipsRect(x, y, kWidth, kCaptionHeight), LineWrap::On);
    };
    auto value = [this](const char* name, const char* text, int x, int y) {
        return MakeValueLabel(this, name, text, TwipsRect(x, y, kWidth, kLineHeight));
    };
    auto scale = [this](const char* name, int x, int y, ScaleRange range, int position) {
        return MakeScale(this, name, TwipsRect(x, y, kWidth, kLineHeight), range, position);
    };

    Label1 = caption("Label1", "Minimum Random pCO2", kpCO2X, 120);
    minpCO2lbl = value("minpCO2lbl", "10", kpCO2X, 600);
    minpCO2hsb = scale("minpCO2hsb", kpCO2X, 840, {5, 40}, 10);
    Label2 = caption("Label2", "Maximum Random pCO2", kpCO2X, 1320);
    maxpCO2lbl = value("maxpCO2lbl", "150", kpCO2X, 1800);
    maxpCO2hsb = scale("maxpCO2hsb", kpCO2X, 2040, {40, 200}, 150);

    Label3 = caption("Label3", "Minimum Random HCO3", kHCO3X, 120);
    minHCO3lbl = value("minHCO3lbl", "1", kHCO3X, 600);
    minHCO3hsb = scale("minHCO3hsb", kHCO3X, 840, {1, 24}, 1);
    Label4 = caption("Label4", "Maximum Random HCO3", kHCO3X, 1320);
    maxHCO3lbl = value("maxHCO3lbl", "150", kHCO3X, 1800);
    maxHCO3hsb = scale("maxHCO3hsb", kHCO3X, 2040, {24, 200}, 150);

    Label5 = caption("Label5", "Minimum Random pH", kpHX, 120);
    MinpHlbl = value("MinpHlbl", "6.85", kpHX, 600);
    MinpHhsb = scale("MinpHhsb", kpHX, 840, {680, 740}, 685);
    Label6 = caption("Label6", "Maximum Random pH", kpHX, 1320);
    MaxpHlbl = value("MaxpHlbl", "7.95", kpHX, 1800);
    MaxpHhsb = scale("MaxpHhsb", kpHX, 2040, {740, 800}, 795);

    // One line is enough for this caption.
    Label7 = MakeCaption(this, "Label7", "Exams", TwipsRect(kExamsX, 240, kWidth, kLineHeight),
                         LineWrap::On);
    Examslbl = value("Examslbl", "100", kExamsX, 600);
    Examshsb = scale("Examshsb", kExamsX, 840, {10, 2000, 10, 100}, 100);

    Command1 = MakeButton(this, "Command1", "OK", TwipsRect(240, 2520, 1335, 375));
    Command2 = MakeButton(this, "Command2", "Cancel", TwipsRect(2640, 2520, 1335, 375));

    NameControl(minpCO2lbl, "Minimum random pCO2 value");
    NameControl(minpCO2hsb, "Minimum random pCO2 scale");
    NameControl(maxpCO2lbl, "Maximum random pCO2 value");
    NameControl(maxpCO2hsb, "Maximum random pCO2 scale");
    NameControl(minHCO3lbl, "Minimum random HCO3 value");
    NameControl(minHCO3hsb, "Minimum random HCO3 scale");
    NameControl(maxHCO3lbl, "Maximum random HCO3 value");
    NameControl(maxHCO3hsb, "Maximum random HCO3 scale");
    NameControl(MinpHlbl, "Minimum random pH value");
    NameControl(MinpHhsb, "Minimum random pH scale");
    NameControl(MaxpHlbl, "Maximum random pH value");
    NameControl(MaxpHhsb, "Maximum random pH scale");
    NameControl(Examslbl, "Exams value", "Number of cases in an exam set");
    NameControl(Examshsb, "Exams scale", "Sets the number of cases in an exam set");

    SetGroupTopic(kMinpCO2Topic, Label1, minpCO2lbl, minpCO2hsb);
    SetGroupTopic(kMaxpCO2Topic, Label2, maxpCO2lbl, maxpCO2hsb);
    SetGroupTopic(kMinpHTopic, Label5, MinpHlbl, MinpHhsb);
    SetGroupTopic(kMaxpHTopic, Label6, MaxpHlbl, MaxpHhsb);
    SetGroupTopic(kMinHCO3Topic, Label3, minHCO3lbl, minHCO3hsb);
    SetGroupTopic(kMaxHCO3Topic, Label4, maxHCO3lbl, maxHCO3hsb);
    SetGroupTopic(kExamsTopic, Label7, Examslbl, Examshsb);
    SetHelpTopic(Command1, kOKTopic);
    SetHelpTopic(Command2, kCancelTopic);
    InstallContextHelp(this, kWindowTopic);

    // The handlers come after the creation state so that only later moves
    // rewrite the labels.
    connect(minpCO2hsb, &QScrollBar::valueChanged, this, &Form3::minpCO2hsb_Change);
    connect(maxpCO2hsb, &QScrollBar::valueChanged, this, &Form3::maxpCO2hsb_Change);
    connect(minHCO3hsb, &QScrollBar::valueChanged, this, &Form3::minHCO3hsb_Change);
    connect(maxHCO3hsb, &QScrollBar::valueChanged, this, &Form3::maxHCO3hsb_Change);
    connect(MinpHhsb, &QScrollBar::valueChanged, this, &Form3::MinpHhsb_Change);
    connect(MaxpHhsb, &QScrollBar::valueChanged, this, &Form3::MaxpHhsb_Change);
    connect(Examshsb, &QScrollBar::valueChanged, this, &Form3::Examshsb_Change);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);

    QWidget::setTabOrder(minpCO2hsb, maxpCO2hsb);
    QWidget::setTabOrder(maxpCO2hsb, minHCO3hsb);
    QWidget::setTabOrder(minHCO3hsb, maxHCO3hsb);
    QWidget::setTabOrder(maxHCO3hsb, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, MinpHhsb);
    QWidget::setTabOrder(MinpHhsb, MaxpHhsb);
    QWidget::setTabOrder(MaxpHhsb, Examshsb);
    minpCO2hsb->setFocus();
}

void Form3::Load() {
    const TrialOptions& options = AppState.Options;
    minpCO2hsb->setValue(options.minpCO2);
    maxpCO2hsb->setValue(options.maxpCO2);
    minHCO3hsb->setValue(options.minHCO3);
    maxHCO3hsb->setValue(options.maxHCO3);
    // pH limits sit on their scales as hundredths.
    MinpHhsb->setValue(HundredthsPosition(options.MinpH));
    MaxpHhsb->setValue(HundredthsPosition(options.MaxpH));
    Examshsb->setValue(options.Exams);
}

void Form3::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button. No button is a default, so Enter
    // presses nothing.
    if (event->matches(QKeySequence::Cancel)) {
        Command2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form3::minpCO2hsb_Change(int position) {
    minpCO2lbl->setText(Text(FormatGeneral(static_cast<std::int16_t>(position))));
}

void Form3::maxpCO2hsb_Change(int position) {
    maxpCO2lbl->setText(Text(FormatGeneral(static_cast<std::int16_t>(position))));
}

void Form3::minHCO3hsb_Change(int position) {
    minHCO3lbl->setText(Text(FormatGeneral(static_cast<std::int16_t>(position))));
}

void Form3::maxHCO3hsb_Change(int position) {
    maxHCO3lbl->setText(Text(FormatGeneral(static_cast<std::int16_t>(position))));
}

void Form3::MinpHhsb_Change(int position) {
    MinpHlbl->setText(Text(FormatGeneral(Hundredths(position))));
}

void Form3::MaxpHhsb_Change(int position) {
    MaxpHlbl->setText(Text(FormatGeneral(Hundredths(position))));
}

void Form3::Examshsb_Change(int position) {
    Examslbl->setText(Text(FormatGeneral(static_cast<std::int16_t>(position))));
}

void Form3::Command1_Click() {
    // Limits that admit no trial case (both pH limits at 7.40) are taken as
    // they stand; the trial draw deals with them.
    TrialOptions& options = AppState.Options;
    options.minpCO2 = static_cast<std::int16_t>(minpCO2hsb->value());
    options.maxpCO2 = static_cast<std::int16_t>(maxpCO2hsb->value());
    options.minHCO3 = static_cast<std::int16_t>(minHCO3hsb->value());
    options.maxHCO3 = static_cast<std::int16_t>(maxHCO3hsb->value());
    options.MinpH = Hundredths(MinpHhsb->value());
    options.MaxpH = Hundredths(MaxpHhsb->value());
    options.Exams = static_cast<std::int16_t>(Examshsb->value());
    accept();
}

void Form3::Command2_Click() { reject(); }

void OpenOptionsWindow(QWidget* owner) {
    Form3 window(owner);
    window.Load();
    Desktop().toolkit->ShowModal(window);
}

}  // namespace tolvane
