// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt implementations of the desktop services.
#pragma once

#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/file_name_dialog.h"
#include "platform/help_viewer.h"
#include "platform/message_boxes.h"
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
};

class QtClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
    void SetPicture(const QImage& image, const QByteArray& svg) override;
};

// Builds the document in memory and sends it to the default printer on EndDoc.
class QtPrinter final : public Printer {
public:
    void Print(const std::string& piece) override;
    void NewLine() override;
    void EndDoc() override;

private:
    std::string document_;
};

std::unique_ptr<HelpViewer> MakeQtHelpViewer();

}  // namespace tolvane
