// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/desktop_fakes.h"

#include <QCoreApplication>

namespace tolvane::testing {

int FakeToolkit::ShowModal(QDialog& dialog) {
    shown.push_back(dialog.objectName().toStdString());
    dialog.show();
    QCoreApplication::processEvents();
    if (!handlers.empty()) {
        Handler handler = std::move(handlers.front());
        handlers.pop_front();
        handler(dialog);
    }
    if (dialog.isVisible()) dialog.close();
    return dialog.result();
}

std::string FakeFileNameDialog::AskOpen(const std::string& title, const std::string& initialName,
                                        const std::string& filter) {
    calls.push_back({title, initialName, filter});
    if (answers.empty()) return initialName;
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer.empty() ? initialName : answer;
}

std::string FakeFileNameDialog::AskSave(const std::string& title, const std::string& initialName,
                                        const std::string& filter) {
    std::string answer = AskOpen(title, initialName, filter);
    calls.back().save = true;
    return answer;
}

void RecordingPrinter::EndDoc() {
    std::string document = std::move(current);
    current.clear();
    if (failNextJob) {
        failNextJob = false;
        throw PrinterError("The printer reported an error");
    }
    jobs.push_back(std::move(document));
}

void RecordingPrinter::PrintPicture(const std::string& svg) {
    if (failNextJob) {
        failNextJob = false;
        throw PrinterError("The printer reported an error");
    }
    pictures.push_back(svg);
}

ScopedDesktopFakes::ScopedDesktopFakes() : saved_(Desktop()) {
    Desktop() = DesktopServices{&toolkit, &messages, &fileDialog, &clipboard, &printer, &help};
}

ScopedDesktopFakes::~ScopedDesktopFakes() { Desktop() = saved_; }

}  // namespace tolvane::testing
