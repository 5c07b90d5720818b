// SPDX-License-Identifier: GPL-3.0-or-later
// The HelpViewer service on the help window, and where the window opens.
#include <QCoreApplication>

#include "help/help_viewer_window.h"
#include "platform/widgets/window_placement.h"

namespace tolvane {

namespace {

// The help stays readable: its page no narrower than this beside its host,
// and no lower than this under the host's toolbar.
constexpr int kHelpNarrowest = 480;
constexpr int kHelpLowest = 360;

}  // namespace

QRect HelpPlace(const QRect& hostFrame, const QRect& available, QSize size,
                const QRect& keepInView) {
    return PlaceBeside(hostFrame, available, size, {kHelpNarrowest, keepInView, kHelpLowest});
}

QtHelpViewer::~QtHelpViewer() {
    // The window has no owner and is ours to close. After the application
    // object is gone no widget may be touched.
    if (window_ && QCoreApplication::instance()) delete window_;
}

HelpViewerWindow* QtHelpViewer::Bring(QWidget* owner, const std::string& helpFile) {
    QWidget* host = owner ? owner->window() : nullptr;
    if (!window_) {
        // A window of its own, with no dialog among its ancestors: the
        // program's dialogs are modal to their owners only (see
        // ShowOnlyOverOwner), so none of them blocks the help.
        window_ = new HelpViewerWindow(nullptr);
        // The host's toolbar stays in view, where its commands are.
        MoveBeside(window_, host, {kHelpNarrowest, ToolBarsOf(host), kHelpLowest});
    }
    if (!folders_) folders_ = DefaultHelpFolders();
    window_->Open(QString::fromStdString(helpFile), *folders_);
    window_->show();
    if (window_->isMinimized()) window_->showNormal();
    window_->raise();
    window_->activateWindow();
    return window_;
}

void QtHelpViewer::ShowContents(QWidget* owner, const std::string& helpFile) {
    Bring(owner, helpFile)->ShowContents();
}

void QtHelpViewer::ShowTopic(QWidget* owner, const std::string& helpFile, int topic) {
    Bring(owner, helpFile)->ShowTopic(topic);
}

}  // namespace tolvane
