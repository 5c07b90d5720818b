// What the exam generator uses of the main window: its Trial and Interpret
// commands, the diagnosis label, cmdialog and the platform services.
#pragma once

#include "output/exam_files.h"

namespace tolvane {

class Form1;

class Form1ExamHost final : public ExamHost {
public:
    explicit Form1ExamHost(Form1& form) : form_(form) {}

    bool RunTrial() override;
    void RunInterpret() override;
    std::string DiagnosisText() override;
    std::string AskFileName(const std::string& title) override;
    MessageBoxes& Messages() override;
    TextFiles& Files() override;

private:
    Form1& form_;
};

}  // namespace tolvane
