// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/compensation_table_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/scale_table.h"
#include "engine/compensation.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "platform/qt/desktop_services.h"
#include "platform/widgets/control_geometry.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"
#include "platform/window_toolkit.h"

namespace tolvane {
namespace {

// Columns of the table: acute and chronic acidosis, then acute and chronic
// alkalosis; the metabolic pair shares the first two columns one row down.
constexpr int kColumn1 = 120;
constexpr int kColumn2 = 1800;
constexpr int kColumn3 = 3600;
constexpr int kColumn4 = 5280;
constexpr int kRespiratoryY = 120;
constexpr int kMetabolicY = 1800;
constexpr int kWidth = 1095;
constexpr int kCaptionHeight = 615;  // room for three lines
// The respiratory captions are long: they take the room up to the next
// column so that they fit in three lines. The metabolic ones stop short of
// the button column.
constexpr int kRespiratoryCaptionWidth = 1575;
constexpr int kMetabolicCaptionWidth = 1335;
constexpr int kButtonX = 3240;

// The help's page on the compensation table; no control has a topic of
// its own, so F1 opens it wherever the focus is.
constexpr int kWindowTopic = 7;

// One coefficient: caption at top, value label 600 below it, scale 240
// below that.
constexpr QRect CaptionAt(int x, int y) {
    return {x, y, y == kRespiratoryY ? kRespiratoryCaptionWidth : kMetabolicCaptionWidth,
            kCaptionHeight};
}
constexpr QPoint ValueBelow(int x, int y) { return {x, y + 600}; }

using Row = ScaleRow<CompFrm, CompensationFactors>;
using R = CompensationRule;

// A coefficient's scale runs in hundredths over its row's range.
ScaleRange Scale(R rule) { return HundredthsRange(CoefficientRowOf(rule)); }

}  // namespace

// Each row: the caption, value label and scale, the caption's text, the
// accessible role, the coefficient and its range (kCoefficientTable), and the
// places. In the order of the fields of CompensationFactors, which is the
// order of load, Default and OK.
const Row CompFrm::kScales[] = {
    {&CompFrm::Label1, "Label1", &CompFrm::metaclbl, "metaclbl", &CompFrm::metachsb, "metachsb",
     "pCO2 change in metabolic acidosis", "Metabolic acidosis coefficient",
     CoefficientField(R::MetabolicAcidosis), Scale(R::MetabolicAcidosis),
     CaptionAt(kColumn1, kMetabolicY), ValueBelow(kColumn1, kMetabolicY)},
    {&CompFrm::Label2, "Label2", &CompFrm::metallbl, "metallbl", &CompFrm::metalhsb, "metalhsb",
     "pCO2 change in metabolic alkalosis", "Metabolic alkalosis coefficient",
     CoefficientField(R::MetabolicAlkalosis), Scale(R::MetabolicAlkalosis),
     CaptionAt(kColumn2, kMetabolicY), ValueBelow(kColumn2, kMetabolicY)},
    {&CompFrm::Label3, "Label3", &CompFrm::resaaclbl, "resaaclbl", &CompFrm::resaachsb, "resaachsb",
     "HCO3 change in acute respiratory acidosis", "Acute respiratory acidosis coefficient",
     CoefficientField(R::AcuteRespiratoryAcidosis), Scale(R::AcuteRespiratoryAcidosis),
     CaptionAt(kColumn1, kRespiratoryY), ValueBelow(kColumn1, kRespiratoryY)},
    {&CompFrm::Label5, "Label5", &CompFrm::rescaclbl, "rescaclbl", &CompFrm::rescachsb, "rescachsb",
     "HCO3 change in chronic respiratory acidosis", "Chronic respiratory acidosis coefficient",
     CoefficientField(R::ChronicRespiratoryAcidosis), Scale(R::ChronicRespiratoryAcidosis),
     CaptionAt(kColumn2, kRespiratoryY), ValueBelow(kColumn2, kRespiratoryY)},
    {&CompFrm::Label4, "Label4", &CompFrm::resaallbl, "resaallbl", &CompFrm::resaalhsb, "resaalhsb",
     "HCO3 change in acute respiratory alkalosis", "Acute respiratory alkalosis coefficient",
     CoefficientField(R::AcuteRespiratoryAlkalosis), Scale(R::AcuteRespiratoryAlkalosis),
     CaptionAt(kColumn3, kRespiratoryY), ValueBelow(kColumn3, kRespiratoryY)},
    {&CompFrm::Label7, "Label7", &CompFrm::rescallbl, "rescallbl", &CompFrm::rescalhsb, "rescalhsb",
     "HCO3 change in chronic respiratory alkalosis", "Chronic respiratory alkalosis coefficient",
     CoefficientField(R::ChronicRespiratoryAlkalosis), Scale(R::ChronicRespiratoryAlkalosis),
     CaptionAt(kColumn4, kRespiratoryY), ValueBelow(kColumn4, kRespiratoryY)},
};

CompFrm::CompFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CompFrm"));
    setWindowTitle(QStringLiteral("Compensation for Acid-Base disorders"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(SansSerifFont(8.25, true));
    resize(Twips(7560), Twips(3615));
    PlaceWindow(this, 1665, 1590);

    // Created at the start-up coefficients, row by row from the top, so that
    // the controls stand in reading order.
    for (int y : {kRespiratoryY, kMetabolicY}) {
        for (const Row& row : kScales)
            if (row.captionPlace.y() == y) MakeScaleGroup(*this, row, kDefaultFactors, kWidth);
    }

    Command1 = MakeButton(this, "Command1", "Cancel", TwipsRect(kButtonX, 1560, 1335, 375));
    Command2 = MakeButton(this, "Command2", "Default", TwipsRect(kButtonX, 2280, 1335, 375));
    Command3 = MakeButton(this, "Command3", "OK", TwipsRect(kButtonX, 3000, 1335, 375));

    ConnectScaleLabels(*this, kScales);
    connect(Command1, &QPushButton::clicked, this, &CompFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CompFrm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &CompFrm::Command3_Click);

    SetKeyboardOrder({metachsb, metalhsb, resaachsb, resaalhsb, rescachsb, rescalhsb, Command1,
                      Command2, Command3});
    metachsb->setFocus();
    InstallContextHelp(this, kWindowTopic);
    InstallWhatsThisMenus(this);
}

void CompFrm::Load() { LoadScales(*this, kScales, AppState.Factors); }

void CompFrm::SetDefault() { LoadScales(*this, kScales, kDefaultFactors); }

void CompFrm::keyPressEvent(QKeyEvent* event) {
    // No button is the cancel button: Esc leaves the window open.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CompFrm::Command1_Click() { reject(); }

void CompFrm::Command2_Click() { SetDefault(); }

void CompFrm::Command3_Click() {
    CompensationFactors chosen = AppState.Factors;
    StoreScales(*this, kScales, chosen);
    ApplyFactors(chosen);
    accept();
}

void OpenCompensationTableWindow(QWidget* owner) {
    CompFrm window(owner);
    window.Load();
    Desktop().toolkit->ShowModal(window);
}

}  // namespace tolvane
