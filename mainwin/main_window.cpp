// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "dialogs/dialog_controls.h"
#include "dialogs/export_exam_window.h"
#include "dialogs/splash_window.h"
#include "engine/formats.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/diagnosis_label.h"
#include "mainwin/status_bar.h"
#include "mainwin/user_panel.h"
#include "map/acid_base_map_window.h"
#include "platform/accessibility.h"
#include "platform/announcer.h"
#include "platform/control_geometry.h"
#include "platform/desktop_services.h"
#include "platform/fonts.h"
#include "platform/readable_colours.h"
#include "platform/twips.h"
#include "platform/window_toolkit.h"
#include "practice/practice_window.h"

namespace tolvane {

Form1::Form1(QWidget* parent)
    : QWidget(parent, FixedBorderFlags(Qt::Window)),
      toolbar1_(new CommandToolbar(this)),
      statusBar1_(new StatusBar(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tolvane"));
    setFont(SansSerifFont(8.25, true));
    // A fixed dialog border: the client area has the window's size in twips.
    setFixedSize(Twips(kForm1WidthTwips), Twips(kForm1HeightTwips));
    PlaceWindow(this, 525, 705);
    // The hint clearing needs every move over the bare background.
    setMouseTracking(true);

    toolbar1_->setGeometry(TwipsRect(0, 0, kForm1WidthTwips, kToolbarHeightTwips));
    connect(toolbar1_, &CommandToolbar::ButtonClick, this,
            [this](const QString& key) { Toolbar1_ButtonClick(key.toStdString()); });
    connect(toolbar1_, &CommandToolbar::PointerMove, this, &Form1::OnToolbarMouseMove);

    statusBar1_->setGeometry(TwipsRect(0, kForm1HeightTwips - kStatusBarHeightTwips,
                                       kForm1WidthTwips, kStatusBarHeightTwips));
    statusBar1_->Panel(1)->SetText(QStringLiteral("F1 for help"));

    // The status box first, so that the rows it frames lie above it.
    label8_ = AddLabel("Label8", "Acid-Base Status", 120, 1680, 2535, 1935);
    QFont boxFont = MonospaceFont(12, true);
    boxFont.setItalic(true);
    boxFont.setUnderline(true);
    label8_->setFont(boxFont);
    // The box's title and border, dark blue, over the window's background.
    KeepGivenTextColour(*label8_, QColor(0, 0, 192));
    label8_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label8_->setLineWidth(1);
    label8_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label8_->setAutoFillBackground(false);
    // The box frames the rows: it keeps its size exactly.
    label8_->setGeometry(TwipsRect(120, 1680, 2535, 1935));

    AddLabel("Label2", "pH", 360, 2160, 255, 255);
    lblpH_ = AddLabel("lblpH", "7.4", 1200, 2160, 615, 255);
    AddLabel("Label1", "pCO2", 360, 2520, 495, 255);
    lblpCO2_ = AddLabel("lblpCO2", "40", 1200, 2520, 615, 255);
    AddLabel("Label5", "mmHg", 1800, 2520, 495, 255);
    AddLabel("Label3", "[HCO3]", 360, 2880, 615, 255);
    lblHCO3_ = AddLabel("lblHCO3", "24", 1200, 2880, 615, 255);
    AddLabel("Label6", "mmol/L", 1800, 2880, 735, 255);
    AddLabel("Label4", "[H+]", 360, 3240, 375, 255);
    lblH_ = AddLabel("lblH", "40", 1200, 3240, 615, 255);
    AddLabel("Label7", "nmol/L", 1800, 3240, 615, 255);
    // The value labels are named by what they show; their text is the number.
    NameControl(lblpH_, "pH value", "pH of the status on show");
    NameControl(lblpCO2_, "pCO2 value", "pCO2 in mmHg of the status on show");
    NameControl(lblHCO3_, "HCO3 value", "[HCO3] in mmol/L of the status on show");
    NameControl(lblH_, "H+ value", "[H+] in nmol/L of the status on show");

    diaglbl_ = new DiagnosisLabel(this);
    diaglbl_->setObjectName(QStringLiteral("diaglbl"));
    NameControl(diaglbl_, "Diagnosis", "The interpretation of the status on show");
    diaglbl_->setFont(SansSerifFont(9.75, true));
    KeepGivenTextColour(*diaglbl_, QColor(0, 0, 255));
    diaglbl_->move(Twips(120), Twips(3720));
    diaglbl_->SetDiagnosis({});
    announcer_ = new Announcer(this, "caseAnnouncer");
    diaglbl_->SetAnnouncer(announcer_);

    frame1_ = new UserPanel(this);
    frame1_->setGeometry(TwipsRect(4680, 960, 3855, 4455));

    SetHelpTopic(label8_, 3);
    SetHelpTopic(diaglbl_, 4);
    InstallWhatsThisMenu(label8_);
    InstallWhatsThisMenu(diaglbl_);

    // The acid-base map: Ctrl+M, and beside "What's This?" in the right-click
    // menu of the status box and of the diagnosis.
    auto* mapAction = new QAction(QStringLiteral("Acid-Base Map"), this);
    mapAction->setObjectName(QStringLiteral("acidBaseMapAction"));
    mapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mapAction->setShortcutContext(Qt::WindowShortcut);
    connect(mapAction, &QAction::triggered, this, &Form1::AcidBaseMapCommand);
    addAction(mapAction);
    label8_->addAction(mapAction);
    diaglbl_->addAction(mapAction);
    // An exam set for a learning platform: Ctrl+E, beside the map in the same menus.
    auto* exportAction = new QAction(QStringLiteral("Export Exam Set..."), this);
    exportAction->setObjectName(QStringLiteral("exportExamSetAction"));
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportAction->setShortcutContext(Qt::WindowShortcut);
    connect(exportAction, &QAction::triggered, this, [this] { OpenExportExamWindow(this); });
    addAction(exportAction);
    label8_->addAction(exportAction);
    diaglbl_->addAction(exportAction);
    // The captions and numbers inside the status box let the mouse through
    // to it, so that a right-click anywhere on the box offers its menu.
    for (QLabel* inside : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (inside != label8_ && label8_->geometry().contains(inside->geometry()))
            inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Practice on a case of its own: Ctrl+L, and beside the map in those menus.
    auto* practiceAction = new QAction(QStringLiteral("Practice"), this);
    practiceAction->setObjectName(QStringLiteral("practiceAction"));
    practiceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    practiceAction->setShortcutContext(Qt::WindowShortcut);
    connect(practiceAction, &QAction::triggered, this, [this] { ShowPracticeWindow(this); });
    addAction(practiceAction);
    label8_->addAction(practiceAction);
    diaglbl_->addAction(practiceAction);

    // Any F1 opens the help's contents, whichever control has the focus.
    InstallHelpContentsKey(this);
}

QLabel* Form1::AddLabel(const char* name, const char* text, int left, int top, int width,
                        int height) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    PlaceControl(label, left, top, width, height);
    return label;
}

void Form1::Load() {
    SetDefaultFactors();
    Desktop().toolkit->SetBusyPointer(true);
    OpenSplashWindow(this);
    diaglbl_->setAutoFillBackground(true);
    KeepParentBackground(*diaglbl_);
    // Builds CRLF, then the options, then the status.
    SetDefaultOptionsAndStatus();
    Desktop().toolkit->SetBusyPointer(false);
}

void Form1::RefreshStatusDisplay(std::string_view pHPattern) {
    if (displayHeld_) {
        heldpHPattern_ = pHPattern;
        statusPending_ = true;
        return;
    }
    const BloodGasStatus& status = AppState.Status;
    SetLabelText(*lblpH_, Text(FormatPattern(status.pH, pHPattern)));
    SetLabelText(*lblH_, Text(FormatPattern(status.H, "###")));
    SetLabelText(*lblpCO2_, Text(FormatPattern(status.pCO2, "###")));
    SetLabelText(*lblHCO3_, Text(FormatPattern(status.HCO3, "###")));
    // The status box as a screen reader speaks it, in the box's order.
    announcer_->Queue(QStringLiteral("status"),
                      QStringLiteral("pH %1, pCO2 %2 mmHg, [HCO3] %3 mmol/L, [H+] %4 nmol/L")
                          .arg(lblpH_->text(), lblpCO2_->text(), lblHCO3_->text(), lblH_->text()));
}

void Form1::HoldDisplay(bool held) {
    if (held == displayHeld_) return;
    displayHeld_ = held;
    setUpdatesEnabled(!held);
    // The status before the diagnosis, as a command shows and announces them.
    if (!held && statusPending_) {
        statusPending_ = false;
        RefreshStatusDisplay(heldpHPattern_);
    }
    diaglbl_->Hold(held);
}

void Form1::AcidBaseMapCommand() {
    ShowAcidBaseMap(this, QString::fromStdString(diaglbl_->Diagnosis()));
}

std::string Form1::DiagnosisText() const { return diaglbl_->Diagnosis(); }

void Form1::mouseMoveEvent(QMouseEvent* event) {
    // Moves over a control that the control ignores arrive here too; only
    // the bare background clears the hint.
    if (childAt(event->position().toPoint()) == nullptr) OnBackgroundMouseMove();
    QWidget::mouseMoveEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    Desktop().toolkit->ExitProgram();
}

}  // namespace tolvane
