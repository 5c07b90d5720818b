// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/exam_host.h"

#include "mainwin/main_window.h"
#include "platform/core_services.h"
#include "platform/file_name_dialog.h"
#include "platform/qt/desktop_services.h"

namespace tolvane {

void Form1ExamHost::BeginCase() {
    if (batching_) return;
    batching_ = true;
    form_.HoldDisplay(true);
}

void Form1ExamHost::FinishCases() {
    if (!batching_) return;
    batching_ = false;
    form_.HoldDisplay(false);
}

// The batch starts with the first Interpret: by then a Trial has found a
// case, so a Trial that tells the user no case fits does so over a window
// that repaints. The options cannot change while the run goes on.
bool Form1ExamHost::RunTrial() { return form_.TrialCommand(); }

// Asked before any case, so the window still repaints.
void Form1ExamHost::TellNoTrialCase() { form_.TellNoTrialCase(); }

void Form1ExamHost::RunInterpret() {
    BeginCase();
    form_.InterpretCommand();
}

std::string Form1ExamHost::DiagnosisText() { return form_.DiagnosisText(); }

// cmdialog: the file-name dialog of the open kind, with the initial name
// and the filter both "*.txt".
std::string Form1ExamHost::AskFileName(const std::string& title) {
    FinishCases();
    return Desktop().fileDialog->AskOpen(title, "*.txt", "*.txt");
}

void Form1ExamHost::RepaintingBoxes::Information(const std::string& text,
                                                 const std::string& title) {
    host_.FinishCases();
    Desktop().messages->Information(text, title);
}

bool Form1ExamHost::RepaintingBoxes::AskYesNo(const std::string& text, const std::string& title) {
    host_.FinishCases();
    return Desktop().messages->AskYesNo(text, title);
}

void Form1ExamHost::RepaintingBoxes::Plain(const std::string& text, const std::string& title) {
    host_.FinishCases();
    Desktop().messages->Plain(text, title);
}

TextFiles& Form1ExamHost::Files() { return *Core().files; }

}  // namespace tolvane
