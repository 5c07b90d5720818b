// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/compensation_table_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>

#include "dialogs/dialog_controls.h"
#include "engine/formats.h"
#include "engine/state.h"
#include "platform/desktop_services.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/window_toolkit.h"

namespace tolvane {
namespace {

// A coefficient scale runs in hundredths, 0.01 to 2.00.
constexpr ScaleRange kCoefficientRange{1, 200};

QString CoefficientText(int position) {
    return QString::fromStdString(FormatGeneral(Hundredths(position)));
}

// Columns of the table: acute and chronic acidosis, then acute and chronic
// alkalosis; the metabolic pair shares the first two columns one row down.
constexpr int kColumn1 = 120;
constexpr int kColumn2 = 1800;
constexpr int kColumn3 = 3600;
constexpr int kColumn4 = 5280;
constexpr int kRespiratoryY = 120;
constexpr int kMetabolicY = 1800;
constexpr int kWidth = 1095;
constexpr int kLineHeight = 255;
constexpr int kCaptionHeight = 615;  // room for three lines
// The respiratory captions are long: they take the room up to the next
// column so that they fit in three lines. The metabolic ones stop short of
// the button column.
constexpr int kRespiratoryCaptionWidth = 1575;
constexpr int kMetabolicCaptionWidth = 1335;
constexpr int kButtonX = 3240;

}  // namespace

CompFrm::CompFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CompFrm"));
    setWindowTitle(QStringLiteral("Compensation for Acid-Base disorders"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(SansSerifFont(8.25, true));
    setGeometry(TwipsRect(1665, 1590, 7560, 3615));

    // One coefficient: caption at top, value label 600 below it, scale 240
    // below that.
    struct Group {
        QLabel** caption;
        QLabel** value;
        QScrollBar** scale;
        const char* captionName;
        const char* captionText;
        const char* valueName;
        const char* scaleName;
        int x;
        int y;
        int captionWidth;
        int position;  // the start-up coefficient x 100
        const char* valueText;
        const char* role;  // accessible name, before " value" or " scale"
    };
    const Group groups[] = {
        {&Label3, &resaaclbl, &resaachsb, "Label3", "HCO3 change in acute respiratory acidosis",
         "resaaclbl", "resaachsb", kColumn1, kRespiratoryY, kRespiratoryCaptionWidth, 10, "0.1",
         "Acute respiratory acidosis coefficient"},
        {&Label5, &rescaclbl, &rescachsb, "Label5", "HCO3 change in chronic respiratory acidosis",
         "rescaclbl", "rescachsb", kColumn2, kRespiratoryY, kRespiratoryCaptionWidth, 35, "0.35",
         "Chronic respiratory acidosis coefficient"},
        {&Label4, &resaallbl, &resaalhsb, "Label4", "HCO3 change in acute respiratory alkalosis",
         "resaallbl", "resaalhsb", kColumn3, kRespiratoryY, kRespiratoryCaptionWidth, 20, "0.2",
         "Acute respiratory alkalosis coefficient"},
        {&Label7, &rescallbl, &rescalhsb, "Label7", "HCO3 change in chronic respiratory alkalosis",
         "rescallbl", "rescalhsb", kColumn4, kRespiratoryY, kRespiratoryCaptionWidth, 50, "0.5",
         "Chronic respiratory alkalosis coefficient"},
        {&Label1, &metaclbl, &metachsb, "Label1", "pCO2 change in metabolic acidosis", "metaclbl",
         "metachsb", kColumn1, kMetabolicY, kMetabolicCaptionWidth, 120, "1.2",
         "Metabolic acidosis coefficient"},
        {&Label2, &metallbl, &metalhsb, "Label2", "pCO2 change in metabolic alkalosis", "metallbl",
         "metalhsb", kColumn2, kMetabolicY, kMetabolicCaptionWidth, 80, "0.8",
         "Metabolic alkalosis coefficient"},
    };
    for (const Group& group : groups) {
        *group.caption = MakeCaption(
            this, group.captionName, group.captionText,
            TwipsRect(group.x, group.y, group.captionWidth, kCaptionHeight), LineWrap::On);
        *group.value = MakeValueLabel(this, group.valueName, group.valueText,
                                      TwipsRect(group.x, group.y + 600, kWidth, kLineHeight));
        *group.scale =
            MakeScale(this, group.scaleName, TwipsRect(group.x, group.y + 840, kWidth, kLineHeight),
                      kCoefficientRange, group.position);
        const QString role = QString::fromLatin1(group.role);
        (*group.value)->setAccessibleName(role + QStringLiteral(" value"));
        (*group.scale)->setAccessibleName(role + QStringLiteral(" scale"));
    }

    Command1 = MakeButton(this, "Command1", "Cancel", TwipsRect(kButtonX, 1560, 1335, 375));
    Command2 = MakeButton(this, "Command2", "Default", TwipsRect(kButtonX, 2280, 1335, 375));
    Command3 = MakeButton(this, "Command3", "OK", TwipsRect(kButtonX, 3000, 1335, 375));

    // The handlers come after the creation state so that only later moves
    // rewrite the labels.
    connect(metachsb, &QScrollBar::valueChanged, this, &CompFrm::metachsb_Change);
    connect(metalhsb, &QScrollBar::valueChanged, this, &CompFrm::metalhsb_Change);
    connect(resaachsb, &QScrollBar::valueChanged, this, &CompFrm::resaachsb_Change);
    connect(rescachsb, &QScrollBar::valueChanged, this, &CompFrm::rescachsb_Change);
    connect(resaalhsb, &QScrollBar::valueChanged, this, &CompFrm::resaalhsb_Change);
    connect(rescalhsb, &QScrollBar::valueChanged, this, &CompFrm::rescalhsb_Change);
    connect(Command1, &QPushButton::clicked, this, &CompFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CompFrm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &CompFrm::Command3_Click);

    QWidget::setTabOrder(metachsb, metalhsb);
    QWidget::setTabOrder(metalhsb, resaachsb);
    QWidget::setTabOrder(resaachsb, resaalhsb);
    QWidget::setTabOrder(resaalhsb, rescachsb);
    QWidget::setTabOrder(rescachsb, rescalhsb);
    QWidget::setTabOrder(rescalhsb, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, Command3);
    metachsb->setFocus();
}

void CompFrm::Load() {
    const CompensationFactors& factors = AppState.Factors;
    metachsb->setValue(HundredthsPosition(factors.metac));
    metalhsb->setValue(HundredthsPosition(factors.metal));
    resaachsb->setValue(HundredthsPosition(factors.resaac));
    rescachsb->setValue(HundredthsPosition(factors.rescac));
    resaalhsb->setValue(HundredthsPosition(factors.resaal));
    rescalhsb->setValue(HundredthsPosition(factors.rescal));
}

void CompFrm::SetDefault() {
    metachsb->setValue(120);
    metalhsb->setValue(80);
    resaachsb->setValue(10);
    rescachsb->setValue(35);
    resaalhsb->setValue(20);
    rescalhsb->setValue(50);
}

void CompFrm::keyPressEvent(QKeyEvent* event) {
    // No button is the cancel button: Esc leaves the window open.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CompFrm::metachsb_Change(int position) { metaclbl->setText(CoefficientText(position)); }

void CompFrm::metalhsb_Change(int position) { metallbl->setText(CoefficientText(position)); }

void CompFrm::resaachsb_Change(int position) { resaaclbl->setText(CoefficientText(position)); }

void CompFrm::rescachsb_Change(int position) { rescaclbl->setText(CoefficientText(position)); }

void CompFrm::resaalhsb_Change(int position) { resaallbl->setText(CoefficientText(position)); }

void CompFrm::rescalhsb_Change(int position) { rescallbl->setText(CoefficientText(position)); }

void CompFrm::Command1_Click() { reject(); }

void CompFrm::Command2_Click() { SetDefault(); }

void CompFrm::Command3_Click() {
    CompensationFactors& factors = AppState.Factors;
    factors.metac = Hundredths(metachsb->value());
    factors.metal = Hundredths(metalhsb->value());
    factors.resaac = Hundredths(resaachsb->value());
    factors.rescac = Hundredths(rescachsb->value());
    factors.resaal = Hundredths(resaalhsb->value());
    factors.rescal = Hundredths(rescalhsb->value());
    accept();
}

void OpenCompensationTableWindow(QWidget* owner) {
    CompFrm window(owner);
    window.Load();
    Desktop().toolkit->ShowModal(window);
}

}  // namespace tolvane
