#include "mainwin/exam_host.h"

#include "mainwin/main_window.h"
#include "platform/core_services.h"
#include "platform/desktop_services.h"

namespace tolvane {

bool Form1ExamHost::RunTrial() { return form_.TrialCommand(); }

void Form1ExamHost::RunInterpret() { form_.InterpretCommand(); }

std::string Form1ExamHost::DiagnosisText() { return form_.DiagnosisText(); }

std::string Form1ExamHost::AskFileName(const std::string& title) {
    CommonDialog& dialog = form_.cmdialog();
    dialog.DialogTitle = title;
    dialog.FileName = "*.txt";
    dialog.ShowOpen();
    return dialog.FileName;
}

MessageBoxes& Form1ExamHost::Messages() { return *Desktop().messages; }

TextFiles& Form1ExamHost::Files() { return *Core().files; }

}  // namespace tolvane
