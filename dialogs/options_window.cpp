// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/options_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/scale_table.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "platform/qt/desktop_services.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/control_geometry.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"
#include "platform/window_toolkit.h"

namespace tolvane {
namespace {

// Help topics of the window and of its buttons in orvik.hlp; the scale
// groups carry theirs in their rows.
constexpr int kWindowTopic = 2;
constexpr int kOKTopic = 26;
constexpr int kCancelTopic = 27;

// Columns of the minimum/maximum pairs and of the exam count. In each of
// the first three the minimum stands above the maximum.
constexpr int kpCO2X = 120;
constexpr int kHCO3X = 1800;
constexpr int kpHX = 3480;
constexpr int kExamsX = 5040;
constexpr int kMinimumY = 120;
constexpr int kMaximumY = 1320;
constexpr int kWidth = 1335;
constexpr int kCaptionHeight = 495;  // room for two lines
constexpr int kLineHeight = 255;

constexpr QRect CaptionAt(int x, int y, int height = kCaptionHeight) {
    return {x, y, kWidth, height};
}

// The value label of a group stands 480 below its caption.
constexpr QPoint ValueBelow(int x, int captionY) { return {x, captionY + 480}; }

using Row = ScaleRow<Form3, TrialOptions>;

// The scales at creation. They differ from the start-up options in the pH
// limits (6.85 and 7.95), so loading those moves only the two pH scales.
constexpr TrialOptions kCreationState{10, 150, 1, 150, 6.85f, 7.95f, 100};

}  // namespace

// Each row: the caption, value label and scale, the caption's text, the
// accessible role, the field, the range, the places and the group's help
// topic. In the order of the fields of TrialOptions, which is also the
// order of creation, load and OK.
const Row Form3::kScales[] = {
    {&Form3::Label1, "Label1", &Form3::minpCO2lbl, "minpCO2lbl", &Form3::minpCO2hsb, "minpCO2hsb",
     "Minimum Random pCO2", "Minimum random pCO2", &TrialOptions::minpCO2, ScaleRange(5, 40),
     CaptionAt(kpCO2X, kMinimumY), ValueBelow(kpCO2X, kMinimumY), 19, "mmHg"},
    {&Form3::Label2, "Label2", &Form3::maxpCO2lbl, "maxpCO2lbl", &Form3::maxpCO2hsb, "maxpCO2hsb",
     "Maximum Random pCO2", "Maximum random pCO2", &TrialOptions::maxpCO2, ScaleRange(40, 200),
     CaptionAt(kpCO2X, kMaximumY), ValueBelow(kpCO2X, kMaximumY), 20, "mmHg"},
    {&Form3::Label3, "Label3", &Form3::minHCO3lbl, "minHCO3lbl", &Form3::minHCO3hsb, "minHCO3hsb",
     "Minimum Random HCO3", "Minimum random HCO3", &TrialOptions::minHCO3, ScaleRange(1, 24),
     CaptionAt(kHCO3X, kMinimumY), ValueBelow(kHCO3X, kMinimumY), 23, "mmol/L"},
    {&Form3::Label4, "Label4", &Form3::maxHCO3lbl, "maxHCO3lbl", &Form3::maxHCO3hsb, "maxHCO3hsb",
     "Maximum Random HCO3", "Maximum random HCO3", &TrialOptions::maxHCO3, ScaleRange(24, 200),
     CaptionAt(kHCO3X, kMaximumY), ValueBelow(kHCO3X, kMaximumY), 24, "mmol/L"},
    {&Form3::Label5, "Label5", &Form3::MinpHlbl, "MinpHlbl", &Form3::MinpHhsb, "MinpHhsb",
     "Minimum Random pH", "Minimum random pH", &TrialOptions::MinpH, ScaleRange(680, 740),
     CaptionAt(kpHX, kMinimumY), ValueBelow(kpHX, kMinimumY), 21},
    {&Form3::Label6, "Label6", &Form3::MaxpHlbl, "MaxpHlbl", &Form3::MaxpHhsb, "MaxpHhsb",
     "Maximum Random pH", "Maximum random pH", &TrialOptions::MaxpH, ScaleRange(740, 800),
     CaptionAt(kpHX, kMaximumY), ValueBelow(kpHX, kMaximumY), 22},
    // One line is enough for this caption; its label lines up with the
    // minima.
    {&Form3::Label7, "Label7", &Form3::Examslbl, "Examslbl", &Form3::Examshsb, "Examshsb", "Exams",
     "Exams", &TrialOptions::Exams, ScaleRange(10, 2000, 10, 100),
     CaptionAt(kExamsX, 240, kLineHeight), ValueBelow(kExamsX, kMinimumY), 25},
};

Form3::Form3(QWidget* parent) : QDialog(parent, FixedBorderFlags(Qt::Dialog)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(SansSerifFont(8.25, true));
    setFixedSize(Twips(6480), Twips(3090));
    PlaceWindow(this, 1605, 1455);

    for (const Row& row : kScales) MakeScaleGroup(*this, row, kCreationState, kWidth);
    Examslbl->setAccessibleDescription(QStringLiteral("Number of cases in an exam set"));
    Examshsb->setAccessibleDescription(QStringLiteral("Sets the number of cases in an exam set"));

    Command1 = MakeButton(this, "Command1", "OK", TwipsRect(240, 2520, 1335, 375));
    Command2 = MakeButton(this, "Command2", "Cancel", TwipsRect(2640, 2520, 1335, 375));
    SetHelpTopic(Command1, kOKTopic);
    SetHelpTopic(Command2, kCancelTopic);
    InstallContextHelp(this, kWindowTopic);
    InstallWhatsThisMenus(this);

    ConnectScaleLabels(*this, kScales);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);

    SetKeyboardOrder({minpCO2hsb, maxpCO2hsb, minHCO3hsb, maxHCO3hsb, Command1, Command2, MinpHhsb,
                      MaxpHhsb, Examshsb});
    minpCO2hsb->setFocus();
}

void Form3::Load() { LoadScales(*this, kScales, AppState.Options); }

void Form3::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button. No button is a default, so Enter
    // presses nothing.
    if (event->matches(QKeySequence::Cancel)) {
        Command2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form3::Command1_Click() {
    // Limits that admit no trial case (both pH limits at 7.40) are taken as
    // they stand; the trial draw deals with them.
    StoreScales(*this, kScales, AppState.Options);
    accept();
}

void Form3::Command2_Click() { reject(); }

void OpenOptionsWindow(QWidget* owner) {
    Form3 window(owner);
    window.Load();
    Desktop().toolkit->ShowModal(window);
}

}  // namespace tolvane
