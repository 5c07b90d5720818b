// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's command dispatch and the commands it runs.
#include <QCheckBox>
#include <QString>

#include "dialogs/about_window.h"
#include "dialogs/compensation_table_window.h"
#include "dialogs/input_window.h"
#include "dialogs/options_window.h"
#include "engine/consistency.h"
#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "mainwin/diagnosis_label.h"
#include "mainwin/main_window.h"
#include "mainwin/user_panel.h"
#include "output/exam_files.h"
#include "output/status_report.h"
#include "platform/clipboard.h"
#include "platform/core_services.h"
#include "platform/message_boxes.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/print_job.h"
#include "platform/window_toolkit.h"

namespace tolvane {
namespace {

constexpr const char* kNoTrialTitle = "No trial case possible";

}  // namespace

void Form1::Toolbar1_ButtonClick(const std::string& key) {
    // Every box and dialog of a command is this window's, whichever window
    // is the active one when the button is pressed.
    const DialogOwnerScope owner(this);
    if (key == "Trial") {
        (void)TrialCommand();
    } else if (key == "Input") {
        InputCommand();
    } else if (key == "Interpret") {
        InterpretCommand();
    } else if (key == "Validate") {
        ValidateCommand();
    } else if (key == "Print") {
        PrintCommand();
    } else if (key == "Copy") {
        CopyCommand();
    } else if (key == "Help") {
        Help_Click();
    } else if (key == "Options") {
        OptionsCommand();
    } else if (key == "QA100") {
        ExamCommand();
    } else if (key == "Table") {
        TableCommand();
    } else if (key == "Exit") {
        ExitCommand();
    }
}

bool Form1::TrialCommand() {
    // Drawn aside and shown in one step, so that the windows following the
    // status hear of it; a refused draw leaves the status as it was.
    BloodGasStatus drawn = AppState.Status;
    if (!NewTrial(drawn, AppState.Options, *Core().clock, *Core().random)) {
        TellNoTrialCase();
        return false;
    }
    ShowStatus(drawn);
    RefreshStatusDisplay("#.##");
    diaglbl->SetDiagnosis({});
    // The panel's own handlers reset it for the new case.
    Frame1->Check(3)->setChecked(false);
    return true;
}

// Limits that admit no case would otherwise leave the user guessing.
void Form1::TellNoTrialCase() {
    const std::string& crlf = AppState.CRLF;
    Desktop().messages->Information(
        "No trial case fits the limits set in the Options window." + crlf + crlf +
            "Widen the pCO2 or HCO3 limits, or move the pH limits apart so that they "
            "span more than exactly 7.40.",
        kNoTrialTitle);
}

void Form1::InputCommand() {
    OpenInputWindow(this);
    RefreshStatusDisplay("##.##");
    diaglbl->SetDiagnosis({});
}

void Form1::InterpretCommand() {
    if (!ValidateStatus()) return;
    diaglbl->SetDiagnosis(InterpretStatus());
}

void Form1::ValidateCommand() {
    if (ValidateStatus()) Desktop().messages->Information(kConsistentText, kConsistentTitle);
}

void Form1::PrintCommand() {
    if (!ValidateStatus()) return;
    InterpretCommand();
    const std::string diagnosis = DiagnosisText();
    RunPrintJob([&](Printer& printer) { PrintStatusReport(AppState.Status, diagnosis, printer); });
}

void Form1::CopyCommand() {
    if (!ValidateStatus()) return;
    InterpretCommand();
    Desktop().clipboard->SetText(
        BuildStatusReport(AppState.Status, DiagnosisText(), AppState.CRLF));
}

void Form1::Help_Click() { OpenAboutWindow(this); }

void Form1::OptionsCommand() { OpenOptionsWindow(this); }

void Form1::ExamCommand() {
    WriteExamFiles(examHost_, AppState);
    examHost_.FinishCases();
}

void Form1::TableCommand() { OpenCompensationTableWindow(this); }

void Form1::ExitCommand() { Desktop().toolkit->ExitProgram(); }

}  // namespace tolvane
