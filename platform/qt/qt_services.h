// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt implementations of the desktop services.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>

#include "platform/clipboard.h"
#include "platform/file_name_dialog.h"
#include "platform/message_boxes.h"
#include "platform/print_submission.h"
#include "platform/printer.h"
#include "platform/window_toolkit.h"

class QWidget;

namespace tolvane {

// Makes a dialog about to be shown modal to its owner's windows only.
void ShowOnlyOverOwner(QWidget& dialog);

class QtWindowToolkit final : public WindowToolkit {
public:
    int ShowModal(QDialog& dialog) override;
    void SetBusyPointer(bool busy) override;
    void ExitProgram() override;

private:
    bool busy_ = false;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void Information(const std::string& text, const std::string& title) override;
    bool AskYesNo(const std::string& text, const std::string& title) override;
    void Plain(const std::string& text, const std::string& title) override;
};

class QtFileNameDialog final : public FileNameDialog {
public:
    std::string AskOpen(const std::string& title, const std::string& initialName,
                        const std::string& filter) override;
    std::string AskSave(const std::string& title, const std::string& initialName,
                        const std::string& filter) override;
};

class QtClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
    void SetPicture(const QImage& image, const QByteArray& svg) override;
};

// Gathers the document's lines; on EndDoc Qt draws them and the job goes to
// the default printer (through CUPS on Linux, Qt's printer elsewhere).
class QtPrinter final : public Printer {
public:
    void Print(const std::string& piece) override;
    void NewLine() override;
    void EndDoc() override;
    void PrintPicture(const std::string& svg) override;
    std::string TakeJobNotice() override;
    // Each job from now on tells the watcher the steps it passes.
    void WatchSteps(PrintStepWatcher watcher) { watcher_ = std::move(watcher); }

private:
    void EndLine();

    QStringList lines_;
    QString current_;
    bool afterCarriageReturn_ = false;  // a line feed right after it ends no second line
    std::string notice_;
    PrintStepWatcher watcher_;
};

}  // namespace tolvane
