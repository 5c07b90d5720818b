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

#include "dialogs/export_exam_window.h"
#include "dialogs/splash_window.h"
#include "electrolytes/electrolytes_window.h"
#include "engine/formats.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/diagnosis_label.h"
#include "mainwin/status_bar.h"
#include "mainwin/user_panel.h"
#include "map/acid_base_map_window.h"
#include "platform/qt/desktop_services.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"
#include "platform/widgets/control_geometry.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/readable_colours.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_actions.h"
#include "platform/window_toolkit.h"
#include "practice/practice_window.h"

namespace tolvane {

Form1::Form1(QWidget* parent)
    : QWidget(parent, FixedBorderFlags(Qt::Window)),
      Toolbar1(new CommandToolbar(this)),
      StatusBar1(new StatusBar(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tolvane"));
    setFont(SansSerifFont(8.25, true));
    // A fixed dialog border: the client area has the window's size in twips.
    setFixedSize(Twips(kForm1WidthTwips), Twips(kForm1HeightTwips));
    PlaceWindow(this, 525, 705);
    // The hint clearing needs every move over the bare background.
    setMouseTracking(true);

    Toolbar1->setGeometry(TwipsRect(0, 0, kForm1WidthTwips, kToolbarHeightTwips));
    connect(Toolbar1, &CommandToolbar::ButtonClick, this,
            [this](const QString& key) { Toolbar1_ButtonClick(key.toStdString()); });
    connect(Toolbar1, &CommandToolbar::PointerMove, this, &Form1::OnToolbarMouseMove);

    StatusBar1->setGeometry(TwipsRect(0, kForm1HeightTwips - kStatusBarHeightTwips,
                                      kForm1WidthTwips, kStatusBarHeightTwips));
    StatusBar1->Panel(1)->SetText(QStringLiteral("F1 for help"));

    // The status box first, so that the rows it frames lie above it.
    Label8 = AddLabel("Label8", "Acid-Base Status", 120, 1680, 2535, 1935);
    QFont boxFont = MonospaceFont(12, true);
    boxFont.setItalic(true);
    boxFont.setUnderline(true);
    Label8->setFont(boxFont);
    // The box's title and border, dark blue, over the window's background.
    KeepGivenTextColour(*Label8, QColor(0, 0, 192));
    Label8->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label8->setLineWidth(1);
    Label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label8->setAutoFillBackground(false);
    // The box frames the rows: it keeps its size exactly.
    Label8->setGeometry(TwipsRect(120, 1680, 2535, 1935));

    AddLabel("Label2", "pH", 360, 2160, 255, 255);
    lblpH = AddLabel("lblpH", "7.4", 1200, 2160, 615, 255);
    AddLabel("Label1", "pCO2", 360, 2520, 495, 255);
    lblpCO2 = AddLabel("lblpCO2", "40", 1200, 2520, 615, 255);
    AddLabel("Label5", "mmHg", 1800, 2520, 495, 255);
    AddLabel("Label3", "[HCO3]", 360, 2880, 615, 255);
    lblHCO3 = AddLabel("lblHCO3", "24", 1200, 2880, 615, 255);
    AddLabel("Label6", "mmol/L", 1800, 2880, 735, 255);
    AddLabel("Label4", "[H+]", 360, 3240, 375, 255);
    lblH = AddLabel("lblH", "40", 1200, 3240, 615, 255);
    AddLabel("Label7", "nmol/L", 1800, 3240, 615, 255);
    // The value labels are named by what they show; their text is the number.
    NameControl(lblpH, "pH value", "pH of the status on show");
    NameControl(lblpCO2, "pCO2 value", "pCO2 in mmHg of the status on show");
    NameControl(lblHCO3, "HCO3 value", "[HCO3] in mmol/L of the status on show");
    NameControl(lblH, "H+ value", "[H+] in nmol/L of the status on show");

    diaglbl = new DiagnosisLabel(this);
    diaglbl->setObjectName(QStringLiteral("diaglbl"));
    NameControl(diaglbl, "Diagnosis", "The interpretation of the status on show");
    diaglbl->setFont(SansSerifFont(9.75, true));
    KeepGivenTextColour(*diaglbl, QColor(0, 0, 255));
    diaglbl->move(Twips(120), Twips(3720));
    diaglbl->SetDiagnosis({});
    announcer_ = new Announcer(this, "caseAnnouncer");
    diaglbl->SetAnnouncer(announcer_);

    Frame1 = new UserPanel(this);
    Frame1->setGeometry(TwipsRect(4680, 960, 3855, 4455));

    SetHelpTopic(Label8, 3);
    SetHelpTopic(diaglbl, 4);
    InstallWhatsThisMenu(Label8);
    InstallWhatsThisMenu(diaglbl);

    // The acid-base map: Ctrl+M, and beside "What's This?" in the right-click
    // menu of the status box and of the diagnosis.
    QAction* mapAction =
        AddWindowAction(this, "acidBaseMapAction", QStringLiteral("Acid-Base Map"),
                        {QKeySequence(Qt::CTRL | Qt::Key_M)}, [this] { AcidBaseMapCommand(); });
    Label8->addAction(mapAction);
    diaglbl->addAction(mapAction);
    // An exam set for a learning platform: Ctrl+E, beside the map in the same menus.
    QAction* exportAction = AddWindowAction(
        this, "exportExamSetAction", QStringLiteral("Export Exam Set..."),
        {QKeySequence(Qt::CTRL | Qt::Key_E)}, [this] { OpenExportExamWindow(this); });
    Label8->addAction(exportAction);
    diaglbl->addAction(exportAction);
    // The captions and numbers inside the status box let the mouse through
    // to it, so that a right-click anywhere on the box offers its menu.
    for (QLabel* inside : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (inside != Label8 && Label8->geometry().contains(inside->geometry()))
            inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Practice on a case of its own: Ctrl+L, and beside the map in those menus.
    QAction* practiceAction =
        AddWindowAction(this, "practiceAction", QStringLiteral("Practice"),
                        {QKeySequence(Qt::CTRL | Qt::Key_L)}, [this] { ShowPracticeWindow(this); });
    Label8->addAction(practiceAction);
    diaglbl->addAction(practiceAction);
    // The case's electrolytes and their reading: Ctrl+G (for gap), beside
    // the map in those menus; the map offers the same key.
    QAction* electrolytesAction = AddWindowAction(
        this, "electrolytesAction", QStringLiteral("Electrolytes"),
        {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] { ShowElectrolytesWindow(this); });
    Label8->addAction(electrolytesAction);
    diaglbl->addAction(electrolytesAction);
    SetMapElectrolytesCommand([](QWidget* owner) { ShowElectrolytesWindow(owner); });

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
    diaglbl->setAutoFillBackground(true);
    KeepParentBackground(*diaglbl);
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
    SetLabelText(*lblpH, Text(FormatPattern(status.pH, pHPattern)));
    SetLabelText(*lblH, Text(FormatPattern(status.H, "###")));
    SetLabelText(*lblpCO2, Text(FormatPattern(status.pCO2, "###")));
    SetLabelText(*lblHCO3, Text(FormatPattern(status.HCO3, "###")));
    // The status box as a screen reader speaks it, in the box's order.
    announcer_->Queue(QStringLiteral("status"),
                      QStringLiteral("pH %1, pCO2 %2 mmHg, [HCO3] %3 mmol/L, [H+] %4 nmol/L")
                          .arg(lblpH->text(), lblpCO2->text(), lblHCO3->text(), lblH->text()));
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
    diaglbl->Hold(held);
}

void Form1::AcidBaseMapCommand() {
    ShowAcidBaseMap(this, QString::fromStdString(diaglbl->Diagnosis()));
}

std::string Form1::DiagnosisText() const { return diaglbl->Diagnosis(); }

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
