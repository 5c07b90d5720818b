// SPDX-License-Identifier: GPL-3.0-or-later
// What the exam generator uses of the main window: its Trial and Interpret
// commands, the diagnosis label and the platform services.
#pragma once

#include "output/exam_files.h"
#include "platform/message_boxes.h"

namespace tolvane {

class Form1;

class Form1ExamHost final : public ExamHost {
public:
    explicit Form1ExamHost(Form1& form) : form_(form) {}

    bool RunTrial() override;
    void TellNoTrialCase() override;
    void RunInterpret() override;
    std::string DiagnosisText() override;
    std::string AskFileName(const std::string& title) override;
    MessageBoxes& Messages() override { return messages_; }
    TextFiles& Files() override;

    // Ends the hold of the window's display that the cases started.
    void FinishCases();

private:
    // While the cases run, nobody sees the window (the command holds the
    // event loop): it holds its display (Form1::HoldDisplay) and shows the
    // last case once, at the end. Any box or dialog shown from the run first
    // ends the hold, so it opens over the case that is on show.
    void BeginCase();

    // The run's boxes: each ends the window's hold first.
    class RepaintingBoxes final : public MessageBoxes {
    public:
        explicit RepaintingBoxes(Form1ExamHost& host) : host_(host) {}
        void Information(const std::string& text, const std::string& title) override;
        bool AskYesNo(const std::string& text, const std::string& title) override;
        void Plain(const std::string& text, const std::string& title) override;

    private:
        Form1ExamHost& host_;
    };

    Form1& form_;
    bool batching_ = false;
    RepaintingBoxes messages_{*this};
};

}  // namespace tolvane
