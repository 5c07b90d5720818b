// SPDX-License-Identifier: GPL-3.0-or-later
// The exam set: n random cases written as a questions file and an answers
// file that the user names.
#pragma once

#include <string>

#include "engine/state.h"

namespace tolvane {

class MessageBoxes;
class TextFiles;

// What the exam generator uses of the main window.
class ExamHost {
public:
    virtual ~ExamHost() = default;
    // The Trial command: draws and shows a new case. False when the options
    // admit no case.
    virtual bool RunTrial() = 0;
    // The Trial command's word to the user that the options admit no case.
    virtual void TellNoTrialCase() = 0;
    // The Interpret command: check, interpret, write the diagnosis label.
    virtual void RunInterpret() = 0;
    // The text of the diagnosis label.
    virtual std::string DiagnosisText() = 0;
    // The file-name dialog with this title and the initial name "*.txt";
    // returns the name it gives back (the initial name on a cancel).
    virtual std::string AskFileName(const std::string& title) = 0;
    virtual MessageBoxes& Messages() = 0;
    virtual TextFiles& Files() = 0;
};

inline constexpr const char* kExamFailureText = "Sorry! An error occured !";
inline constexpr const char* kQuestionsTitle = "Specify a file name for Questions !";
inline constexpr const char* kAnswersTitle = "Specify a file name for Answers !";

// The Q & A command on the program's state, which the host's Trial command
// changes: reads state.Options.Exams once, and each case from state.Status
// once the Trial command has drawn it.
void WriteExamFiles(ExamHost& host, const SharedState& state);

// Case number ")", the four status lines and an empty line, each ended by crlf.
std::string QuestionBlock(int number, const BloodGasStatus& status, const std::string& crlf);
// Case number ")", then the diagnosis, ended by crlf.
std::string AnswerBlock(int number, const std::string& diagnosis, const std::string& crlf);

}  // namespace tolvane
