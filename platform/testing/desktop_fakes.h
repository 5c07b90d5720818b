// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes of the desktop services. Modal boxes and dialogs take queued
// answers instead of showing themselves; nothing waits on a real window.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include "platform/clipboard.h"
#include "platform/file_name_dialog.h"
#include "platform/printer.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/winhelp.h"
#include "platform/testing/core_fakes.h"
#include "platform/window_toolkit.h"

namespace tolvane::testing {

// A modal dialog is shown (offscreen), handed to the next queued handler,
// and closed if the handler left it open. With no handler queued it is
// closed as by its close box.
class FakeToolkit final : public WindowToolkit {
public:
    using Handler = std::function<void(QDialog&)>;
    int ShowModal(QDialog& dialog) override;
    void SetBusyPointer(bool busy) override { pointerLog.push_back(busy); }
    void ExitProgram() override { ++exitCalls; }

    std::deque<Handler> handlers;
    std::vector<std::string> shown;  // objectName of every dialog shown
    std::vector<bool> pointerLog;
    int exitCalls = 0;
};

class FakeFileNameDialog final : public FileNameDialog {
public:
    // A queued empty string means "cancel": the initial name comes back.
    std::string AskOpen(const std::string& title, const std::string& initialName,
                        const std::string& filter) override;
    // Takes its answers from the same queue; the call is marked as a save.
    std::string AskSave(const std::string& title, const std::string& initialName,
                        const std::string& filter) override;
    std::deque<std::string> answers;
    struct Call {
        std::string title, initialName, filter;
        bool save = false;  // the dialog of the "save" kind
    };
    std::vector<Call> calls;
};

class RecordingClipboard final : public Clipboard {
public:
    void SetText(const std::string& t) override {
        text = t;
        ++writes;
    }
    void SetPicture(const QImage& image, const QByteArray& svg) override {
        picture = image;
        pictureSvg = svg;
        ++writes;
    }
    std::string text = "(untouched)";
    QImage picture;
    QByteArray pictureSvg;
    int writes = 0;
};

class RecordingPrinter final : public Printer {
public:
    void Print(const std::string& piece) override { current += piece; }
    void NewLine() override { current += "\n"; }
    void EndDoc() override;
    // A picture is a job of its own: its SVG bytes.
    void PrintPicture(const std::string& svg) override;
    // Set to make the next job fail as a broken printer would.
    bool failNextJob = false;
    std::string current;                // the document being built
    std::vector<std::string> jobs;      // finished documents
    std::vector<std::string> pictures;  // pictures printed, as SVG
};

class RecordingHelpViewer final : public HelpViewer {
public:
    void ShowContents(QWidget* owner, const std::string& helpFile) override {
        calls.push_back({owner, helpFile, -1});
    }
    void ShowTopic(QWidget* owner, const std::string& helpFile, int topic) override {
        calls.push_back({owner, helpFile, topic});
    }
    struct Call {
        QWidget* owner;
        std::string file;
        int topic;  // -1 for the contents
    };
    std::vector<Call> calls;
};

// Every desktop fake, installed into Desktop() for the lifetime of the object.
class ScopedDesktopFakes {
public:
    ScopedDesktopFakes();
    ~ScopedDesktopFakes();
    ScopedDesktopFakes(const ScopedDesktopFakes&) = delete;
    ScopedDesktopFakes& operator=(const ScopedDesktopFakes&) = delete;

    FakeToolkit toolkit;
    FakeMessageBoxes messages;
    FakeFileNameDialog fileDialog;
    RecordingClipboard clipboard;
    RecordingPrinter printer;
    RecordingHelpViewer help;

private:
    DesktopServices saved_;
};

}  // namespace tolvane::testing
