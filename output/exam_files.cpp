// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/state.h"
#include "output/status_report.h"
#include "platform/message_boxes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

constexpr const char* kSameFileText =
    "The questions and the answers need two different files.\r\n"
    "Nothing was written. Start Q & A again and choose another file for the answers.";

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

// The files this run holds open, so that every way out can close them.
class OpenFiles {
public:
    explicit OpenFiles(TextFiles& files) : files_(files) {}

    TextFiles::Handle Open(const std::string& name) {
        const TextFiles::Handle handle = files_.OpenForWriting(name);
        held_.push_back(handle);
        return handle;
    }

    // Forgets the handle before closing it: a close that fails (the last
    // flush on a full disk) has still released the file.
    void Close(TextFiles::Handle handle) {
        held_.erase(std::remove(held_.begin(), held_.end(), handle), held_.end());
        files_.Close(handle);
    }

    void CloseAllQuietly() noexcept {
        std::vector<TextFiles::Handle> held;
        held.swap(held_);
        for (const TextFiles::Handle handle : held) {
            try {
                files_.Close(handle);
            } catch (...) {
                // The file is released either way; the run has failed already.
            }
        }
    }

private:
    TextFiles& files_;
    std::vector<TextFiles::Handle> held_;
};

std::string QuestionBlock(int number, const BloodGasStatus& status, const std::string& crlf) {
    std::string block = std::to_string(number) + ")" + crlf;
    for (const std::string& line : FormatStatusLines(status)) block += line + crlf;
    block += crlf;
    return block;
}

std::string AnswerBlock(int number, const std::string& diagnosis, const std::string& crlf) {
    return std::to_string(number) + ")" + crlf + diagnosis + crlf;
}

}  // namespace

void WriteExamFiles(ExamHost& host) {
    OpenFiles open(host.Files());
    try {
        const std::string questionsName = host.AskFileName(kQuestionsTitle);
        if (IsCancel(questionsName)) return;
        const TextFiles::Handle questions = open.Open(questionsName);

        const std::string answersName = host.AskFileName(kAnswersTitle);
        if (IsCancel(answersName)) {
            open.Close(questions);
            return;
        }
        if (SameFile(questionsName, answersName)) {
            // Answers written over the questions would leave neither.
            open.Close(questions);
            host.Messages().Information(kSameFileText, "");
            return;
        }
        const TextFiles::Handle answers = open.Open(answersName);

        const int count = AppState.Options.Exams;  // read once for the whole run
        for (int i = 1; i <= count; ++i) {
            if (!host.RunTrial()) throw std::runtime_error("The trial options admit no case");
            host.Files().Write(questions, QuestionBlock(i, AppState.Status, AppState.CRLF));
            host.RunInterpret();
            host.Files().Write(answers, AnswerBlock(i, host.DiagnosisText(), AppState.CRLF));
        }

        open.Close(questions);
        open.Close(answers);
    } catch (...) {
        open.CloseAllQuietly();
        host.Messages().Plain(kExamFailureText, "");
    }
}

}  // namespace tolvane
