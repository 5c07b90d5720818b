// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: a window of its own beside the program that shows the
// help document "orvik.hlp", a folder of HTML pages with manifest.json,
// which lists the contents and maps the program's topic numbers to pages.
#pragma once

#include <QRect>
#include <QSize>

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/winhelp.h"

namespace tolvane {
class HelpSearchPanel;
}

class QAction;
class QLabel;
class QTabWidget;
class QTimer;
class QLineEdit;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvane {

inline constexpr const char* kHelpManifestName = "manifest.json";

// Where a help file named without a directory is looked for, in this order:
// next to the executable, the application's data folders, the generic data
// folders' "tolvane" folder, and <prefix>/share/tolvane.
QStringList DefaultHelpFolders();

// The folder of the help document `name` (a folder holding manifest.json)
// in the first of `folders` that has it; empty when none has.
QString LocateHelpFile(const QString& name, const QStringList& folders);

// Where the help window of the given size goes beside its host on the
// available screen area: right of the host, else left of it, else narrowed
// to the wider of the two sides (down to a readable width), else at the
// screen's right edge so that the host's left part and toolbar stay in view.
// It never leaves the available area.
QRect HelpPlace(const QRect& hostFrame, const QRect& available, QSize size);

struct HelpContentsEntry {
    QString title;
    QString target;  // page, with an optional #anchor
    std::vector<HelpContentsEntry> children;
};

// Why a help document cannot be shown: a sentence for the viewer's page,
// and the end of a shorter one for its status line ("is damaged").
struct HelpDocumentProblem {
    QString detail;
    QString summary;
};

// The manifest of a help document.
struct HelpDocument {
    QString folder;  // canonical path of the document's folder
    QString title;
    QString contentsPage;  // target of the contents page
    std::vector<HelpContentsEntry> contents;
    QHash<int, QString> topics;  // topic number -> target

    // Reads folder/manifest.json; on failure says why in *problem.
    static std::optional<HelpDocument> Load(const QString& folder, HelpDocumentProblem* problem);
    QUrl UrlOf(const QString& target) const;
};

// A text browser that reads nothing but the files of its own document:
// no network, no files outside the help folder, no pipes or devices, and no
// file over the size limit. Every page, style sheet and picture comes from
// its own loadResource, which answers every request with a value of the kind
// asked for, so that Qt never goes to read a refused file itself.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent);

    // Told, for the reader, each thing of a page that is not shown; told
    // an empty text when a new page starts loading.
    void SetReporter(std::function<void(const QString&)> report);

    void SetRoot(const QString& folder);  // empty: nothing is ours
    QUrl Resolve(const QUrl& url) const;
    // A local file inside the help folder (after resolving links and "..").
    bool IsOurs(const QUrl& resolved) const;
    // A page relative to the help folder, with its #anchor.
    QString TargetOf(const QUrl& url) const;

    QVariant loadResource(int type, const QUrl& name) override;

    // A page fits the view's width: figures scale down to it, drawn for the
    // screen. A section asked for by its anchor comes to the top of the
    // view, with room below the last section, and is marked for a moment.
    QTimer* MarkTimer() const { return markTimer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangePage(const QUrl& shown);
    void FitPage();
    QImage ReadFigure(const QUrl& name, QSize pixels);
    void Refuse(const QUrl& url, const QString& problem);
    QString DisplayName(const QUrl& url) const;

    QString root_;
    QString anchor_;  // the section last asked for on the page on show
    QTimer* markTimer_;
    std::function<void(const QString&)> report_;
};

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

    HelpBrowser* Browser() const { return browser_; }
    QTreeWidget* ContentsList() const { return contentsList_; }
    QWidget* FindBar() const { return findBar_; }
    QLineEdit* FindText() const { return findText_; }
    HelpSearchPanel* SearchPanel() const { return searchPanel_; }
    QString StatusText() const;
    const std::optional<HelpDocument>& Document() const { return document_; }

private:
    void ShowMissing(const QString& helpFile, const QStringList& folders,
                     const HelpDocumentProblem& problem);
    void FillContents();
    void AddEntry(QTreeWidgetItem* parentItem, const HelpContentsEntry& entry);
    void SyncContents(const QUrl& shown);
    void UpdateTitle();
    void Tell(const QString& text);

    std::optional<HelpDocument> document_;
    QString openedFile_;
    HelpBrowser* browser_;
    QTreeWidget* contentsList_;
    QTabWidget* sidePanel_;
    HelpSearchPanel* searchPanel_;
    QWidget* findBar_;
    QLineEdit* findText_;
    QLabel* findResult_;
    QStatusBar* statusLine_;
    QAction* backAction_;
    QAction* forwardAction_;
    bool syncing_ = false;
};

// The HelpViewer service on HelpViewerWindow. One window serves every
// request and is brought forward each time.
class QtHelpViewer final : public HelpViewer {
public:
    explicit QtHelpViewer(QStringList folders = DefaultHelpFolders());
    ~QtHelpViewer() override;
    QtHelpViewer(const QtHelpViewer&) = delete;
    QtHelpViewer& operator=(const QtHelpViewer&) = delete;

    void ShowContents(QWidget* owner, const std::string& helpFile) override;
    void ShowTopic(QWidget* owner, const std::string& helpFile, int topic) override;

    HelpViewerWindow* Window() const { return window_; }

private:
    HelpViewerWindow* Bring(QWidget* owner, const std::string& helpFile);

    QStringList folders_;
    QPointer<HelpViewerWindow> window_;
};

}  // namespace tolvane
