// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: a window of its own beside the program that shows the
// help document "orvik.hlp", a folder of HTML pages with manifest.json,
// which lists the contents and maps the program's topic numbers to pages.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>

#include "help/help_browser.h"
#include "help/help_document.h"
#include "help/help_find_bar.h"
#include "platform/qt/winhelp.h"

class QAction;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvane {

class HelpSearchPanel;

// Where the help window of the given size goes beside its host on the
// available screen area (see PlaceBeside): right of the host, else left of
// it, else narrowed to the wider of the two sides (down to a readable
// width), else below `keepInView` (the host's toolbar), else at the
// screen's right edge so that the host's left part stays in view.
QRect HelpPlace(const QRect& hostFrame, const QRect& available, QSize size,
                const QRect& keepInView = QRect());

class HelpViewerWindow final : public QWidget {
public:
    explicit HelpViewerWindow(QWidget* parent);

    // Finds and reads the help file unless it is already open. When it
    // cannot, the window itself shows which file it looked for and where.
    bool Open(const QString& helpFile, const QStringList& folders);
    void ShowContents();
    void ShowTopic(int topic);

    // Follows a link clicked in a page: only pages of the document open.
    void FollowLink(const QUrl& url);
    void ShowFindBar();
    bool FindNext(bool backward);
    // The search over all pages, and a page it found opened at the word.
    void ShowSearch();
    void OpenFound(const QString& target, const QString& typed);

    HelpBrowser* Browser() const { return helpBrowser_; }
    QTreeWidget* ContentsList() const { return helpContents_; }
    QWidget* FindBar() const { return helpFindBar_; }
    QLineEdit* FindText() const { return helpFindBar_->Text(); }
    HelpSearchPanel* SearchPanel() const { return helpSearchPanel_; }
    QString StatusText() const;
    const std::optional<HelpDocument>& Document() const { return document_; }

private:
    void ShowMissing(const QString& helpFile, const QStringList& folders,
                     const HelpDocumentProblem& problem);
    void FillContents();
    void FitContentsWidth();
    void AddEntry(QTreeWidgetItem* parentItem, const HelpContentsEntry& entry);
    void SyncContents(const QUrl& shown);
    void UpdateTitle();
    void Tell(const QString& text);

    std::optional<HelpDocument> document_;
    QString openedFile_;
    HelpBrowser* helpBrowser_;
    QTreeWidget* helpContents_;
    QTabWidget* helpSidePanel_;
    HelpSearchPanel* helpSearchPanel_;
    HelpFindBar* helpFindBar_;
    QStatusBar* helpStatus_;
    QAction* helpBackAction_;
    QAction* helpForwardAction_;
    bool syncing_ = false;
};

// The HelpViewer service on HelpViewerWindow. One window serves every
// request and is brought forward each time.
class QtHelpViewer final : public HelpViewer {
public:
    // The help looked for in DefaultHelpFolders(), found when it is first
    // asked for, not at the program's start.
    QtHelpViewer() = default;
    explicit QtHelpViewer(QStringList folders) : folders_(std::move(folders)) {}
    ~QtHelpViewer() override;
    QtHelpViewer(const QtHelpViewer&) = delete;
    QtHelpViewer& operator=(const QtHelpViewer&) = delete;

    void ShowContents(QWidget* owner, const std::string& helpFile) override;
    void ShowTopic(QWidget* owner, const std::string& helpFile, int topic) override;

    HelpViewerWindow* Window() const { return window_; }

private:
    HelpViewerWindow* Bring(QWidget* owner, const std::string& helpFile);

    std::optional<QStringList> folders_;
    QPointer<HelpViewerWindow> window_;
};

}  // namespace tolvane
