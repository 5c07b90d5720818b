// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_files.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/trial.h"
#include "output/status_report.h"
#include "platform/message_boxes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

// By now the questions file has been opened, and so emptied: the text says so.
std::string SameFileText(const std::string& questionsName, const std::string& crlf) {
    return "The questions and the answers need two different files, but both names lead to \"" +
           questionsName + "\"." + crlf +
           "That file was emptied when it was opened for the questions, and no case was "
           "written into it." +
           crlf + "Start Q & A again and choose two different files.";
}

constexpr const char* kOnlyFilesText =
    "Q & A writes its questions and answers only to files. Start it again and choose another "
    "name.";

// The file-name dialog hands back its initial name "*.txt" on a cancel.
bool IsCancel(const std::string& name) { return name.rfind("*.", 0) == 0; }

// True when both names lead to one file. The questions file exists by now,
// so links and other spellings are caught by the file system; the lexical
// comparison covers an answers name that does not exist yet.
bool SameFile(const std::string& questions, const std::string& answers) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(questions, answers, ec) && !ec) return true;
    const fs::path q = fs::absolute(questions, ec).lexically_normal();
    if (ec) return false;
    const fs::path a = fs::absolute(answers, ec).lexically_normal();
    if (ec) return false;
    return q == a;
}

// The run itself. Every failure leaves it as an exception, and the files it
// opened are closed on the way out, before the caller's trap shows a thing.
void WriteExamSet(ExamHost& host, const SharedState& state) {
    // Options that admit no case would stop the run at its first case, after
    // both files were emptied: the user hears it once, and no file is asked
    // for or touched.
    if (!OptionsAdmitTrialCase(state.Options)) {
        host.TellNoTrialCase();
        return;
    }
    const std::string questionsName = host.AskFileName(kQuestionsTitle);
    if (IsCancel(questionsName)) return;
    // Declared before the questions file so that a failure closes the
    // questions file first, in the order of the normal end.
    std::unique_ptr<TextFile> answers;
    const std::unique_ptr<TextFile> questions = host.Files().OpenForWriting(questionsName);

    const std::string answersName = host.AskFileName(kAnswersTitle);
    if (IsCancel(answersName)) {
        questions->Close();
        return;
    }
    if (SameFile(questionsName, answersName)) {
        // Answers written over the questions would leave neither.
        questions->Close();
        host.Messages().Information(SameFileText(questionsName, state.CRLF), "");
        return;
    }
    answers = host.Files().OpenForWriting(answersName);

    const int count = state.Options.Exams;  // read once for the whole run
    for (int i = 1; i <= count; ++i) {
        if (!host.RunTrial()) throw std::runtime_error("The trial options admit no case");
        questions->Write(QuestionBlock(i, state.Status, state.CRLF));
        host.RunInterpret();
        answers->Write(AnswerBlock(i, host.DiagnosisText(), state.CRLF));
    }

    questions->Close();
    answers->Close();
}

}  // namespace

std::string QuestionBlock(int number, const BloodGasStatus& status, const std::string& crlf) {
    std::string block = std::to_string(number) + ")" + crlf;
    for (const std::string& line : FormatStatusLines(status)) block += line + crlf;
    block += crlf;
    return block;
}

std::string AnswerBlock(int number, const std::string& diagnosis, const std::string& crlf) {
    return std::to_string(number) + ")" + crlf + diagnosis + crlf;
}

void WriteExamFiles(ExamHost& host, const SharedState& state) {
    try {
        WriteExamSet(host, state);
    } catch (const NotAFileError& refused) {
        // A folder, a pipe, a device or a socket: the trap's own message says
        // nothing of what to choose instead, so the name is told first.
        host.Messages().Information(refused.what() + state.CRLF + kOnlyFilesText, "");
        host.Messages().Plain(kExamFailureText, "");
    } catch (...) {
        // Any failure: the files are closed by now, and what was written stays.
        host.Messages().Plain(kExamFailureText, "");
    }
}

}  // namespace tolvane
