#include "mainwin/exam_host.h"

#include "engine/state.h"
#include "engine/trial.h"
#include "mainwin/main_window.h"
#include "platform/core_services.h"
#include "platform/desktop_services.h"

namespace tolvane {

void Form1ExamHost::BeginCase() {
    if (batching_) return;
    batching_ = true;
    form_.setUpdatesEnabled(false);
}

void Form1ExamHost::FinishCases() {
    if (!batching_) return;
    batching_ = false;
    form_.setUpdatesEnabled(true);
}

bool Form1ExamHost::RunTrial() {
    // The Trial command tells the user when no case fits: show that box on
    // a window that repaints.
    if (OptionsAdmitTrialCase(AppState.Options))
        BeginCase();
    else
        FinishCases();
    return form_.TrialCommand();
}

void Form1ExamHost::RunInterpret() {
    BeginCase();
    form_.InterpretCommand();
}

std::string Form1ExamHost::DiagnosisText() { return form_.DiagnosisText(); }

std::string Form1ExamHost::AskFileName(const std::string& title) {
    FinishCases();
    CommonDialog& dialog = form_.cmdialog();
    dialog.DialogTitle = title;
    dialog.FileName = "*.txt";
    dialog.ShowOpen();
    return dialog.FileName;
}

MessageBoxes& Form1ExamHost::Messages() {
    FinishCases();
    return *Desktop().messages;
}

TextFiles& Form1ExamHost::Files() { return *Core().files; }

}  // namespace tolvane
