// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_viewer_window.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>

#include "help/help_page_commands.h"
#include "help/help_search.h"
#include "help/help_search_panel.h"
#include "platform/window_actions.h"

namespace tolvane {
namespace {

// The contents list is never narrower than this.
constexpr int kNarrowestContents = 200;

}  // namespace

HelpViewerWindow::HelpViewerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(nullptr),
      contentsList_(nullptr),
      sidePanel_(nullptr),
      searchPanel_(nullptr),
      findBar_(nullptr),
      statusLine_(nullptr),
      backAction_(nullptr),
      forwardAction_(nullptr) {
    setObjectName(QStringLiteral("HelpViewerWindow"));
    setWindowTitle(QStringLiteral("Tolvane Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(880, 620);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("helpToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* contentsAction = toolBar->addAction(QStringLiteral("Contents"));
    contentsAction->setObjectName(QStringLiteral("helpContentsAction"));
    backAction_ = AddWindowAction(this, "helpBackAction", QStringLiteral("Back"),
                                  {QKeySequence::Back}, [this] { browser_->backward(); });
    backAction_->setEnabled(false);
    toolBar->addAction(backAction_);
    forwardAction_ = AddWindowAction(this, "helpForwardAction", QStringLiteral("Forward"),
                                     {QKeySequence::Forward}, [this] { browser_->forward(); });
    forwardAction_->setEnabled(false);
    toolBar->addAction(forwardAction_);
    toolBar->addSeparator();
    QAction* findAction = AddWindowAction(this, "helpFindAction", QStringLiteral("Find"),
                                          {QKeySequence::Find}, [this] { ShowFindBar(); });
    findAction->setToolTip(QStringLiteral("Find a word in this page (Ctrl+F)"));
    toolBar->addAction(findAction);
    QAction* searchAction =
        AddWindowAction(this, "helpSearchAction", QStringLiteral("Search"),
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, [this] { ShowSearch(); });
    searchAction->setToolTip(QStringLiteral("Search all pages of the help (Ctrl+Shift+F)"));
    toolBar->addAction(searchAction);
    layout->addWidget(toolBar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("helpSplitter"));
    sidePanel_ = new QTabWidget(splitter);
    sidePanel_->setObjectName(QStringLiteral("helpSidePanel"));
    sidePanel_->setDocumentMode(true);
    contentsList_ = new QTreeWidget(sidePanel_);
    contentsList_->setObjectName(QStringLiteral("helpContents"));
    contentsList_->setHeaderHidden(true);
    contentsList_->setColumnCount(1);
    contentsList_->setRootIsDecorated(true);
    searchPanel_ = new HelpSearchPanel(
        sidePanel_,
        [this](const QString& target, const QString& typed) { OpenFound(target, typed); });
    sidePanel_->addTab(contentsList_, QStringLiteral("Contents"));
    sidePanel_->addTab(searchPanel_, QStringLiteral("Search"));
    browser_ = new HelpBrowser(splitter);
    splitter->addWidget(sidePanel_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 640});
    layout->addWidget(splitter, 1);

    findBar_ = new HelpFindBar(this, browser_);
    layout->addWidget(findBar_);

    statusLine_ = new QStatusBar(this);
    statusLine_->setObjectName(QStringLiteral("helpStatus"));
    statusLine_->setSizeGripEnabled(true);
    layout->addWidget(statusLine_);

    AddWindowAction(this, "helpFindNextAction", QString(), {QKeySequence::FindNext},
                    [this] { FindNext(false); });
    AddWindowAction(this, "helpFindPreviousAction", QString(), {QKeySequence::FindPrevious},
                    [this] { FindNext(true); });
    AddHelpPageCommands(this, toolBar, browser_, [this](const QString& text) { Tell(text); });

    browser_->SetReporter([this](const QString& text) {
        if (text.isEmpty())
            statusLine_->clearMessage();
        else
            Tell(text);
    });
    connect(contentsAction, &QAction::triggered, this, [this] { ShowContents(); });
    connect(browser_, &QTextBrowser::backwardAvailable, backAction_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardAction_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { FollowLink(url); });
    // The signal comes before source() is updated: use its argument.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& shown) {
        SyncContents(browser_->Resolve(shown));
        UpdateTitle();
    });
    connect(browser_, &QTextBrowser::highlighted, this, [this](const QUrl& url) {
        if (url.isEmpty())
            statusLine_->clearMessage();
        else
            statusLine_->showMessage(url.toString());
    });
    connect(contentsList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (syncing_ || item == nullptr || !document_) return;
        browser_->setSource(document_->UrlOf(item->data(0, Qt::UserRole).toString()));
    });
}

bool HelpViewerWindow::Open(const QString& helpFile, const QStringList& folders) {
    if (document_ && openedFile_ == helpFile) return true;
    document_.reset();
    const QString found = LocateHelpFile(helpFile, folders);
    HelpDocumentProblem problem;
    if (!found.isEmpty()) document_ = HelpDocument::Load(found, &problem);
    if (!document_) {
        ShowMissing(helpFile, found.isEmpty() ? folders : QStringList{found}, problem);
        return false;
    }
    openedFile_ = helpFile;
    browser_->SetRoot(document_->folder);
    browser_->clearHistory();
    FillContents();
    searchPanel_->SetIndex(IndexHelpPages(document_->folder, document_->ContentsTargets()));
    return true;
}

void HelpViewerWindow::ShowMissing(const QString& helpFile, const QStringList& folders,
                                   const HelpDocumentProblem& problem) {
    openedFile_.clear();
    browser_->SetRoot(QString());
    browser_->clearHistory();
    contentsList_->clear();
    searchPanel_->SetIndex({});
    QString places;
    for (const QString& folder : folders)
        places +=
            QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(folder).toHtmlEscaped());
    const QString reason =
        problem.detail.isEmpty()
            ? QStringLiteral("The help file <b>%1</b> was not found.").arg(helpFile.toHtmlEscaped())
            : QStringLiteral("The help file <b>%1</b> cannot be shown. %2")
                  .arg(helpFile.toHtmlEscaped(), problem.detail.toHtmlEscaped());
    browser_->setHtml(QStringLiteral("<h2>Help is not available</h2><p>%1</p>"
                                     "<p>Looked in:</p><ul>%2</ul>"
                                     "<p>The program works without it. Install the help file "
                                     "next to the program or in one of these folders.</p>")
                          .arg(reason, places));
    setWindowTitle(QStringLiteral("Tolvane Help"));
    Tell(problem.detail.isEmpty()
             ? QStringLiteral("The help file %1 was not found.").arg(helpFile)
             : QStringLiteral("The help file %1 %2.").arg(helpFile, problem.summary));
}

void HelpViewerWindow::ShowContents() {
    if (!document_) return;
    browser_->setSource(document_->UrlOf(document_->contentsPage));
}

void HelpViewerWindow::ShowTopic(int topic) {
    if (!document_) return;
    const QString target = document_->topics.value(topic);
    if (target.isEmpty()) {
        ShowContents();
        Tell(
            QStringLiteral("Topic %1 is not in this help file; here are the contents.").arg(topic));
        return;
    }
    browser_->setSource(document_->UrlOf(target));
}

void HelpViewerWindow::FollowLink(const QUrl& url) {
    const QUrl resolved = browser_->Resolve(url);
    const QString suffix = QFileInfo(resolved.toLocalFile()).suffix().toLower();
    if (browser_->IsOurs(resolved) &&
        (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))) {
        browser_->setSource(resolved);
        return;
    }
    // Nothing outside the help opens here: no network, no other files.
    Tell(QStringLiteral("Not opened here, it is outside the help: %1").arg(url.toString()));
}

void HelpViewerWindow::ShowFindBar() { findBar_->Open(); }

bool HelpViewerWindow::FindNext(bool backward) { return findBar_->FindNext(backward); }

void HelpViewerWindow::ShowSearch() {
    sidePanel_->setCurrentWidget(searchPanel_);
    searchPanel_->FocusField();
}

void HelpViewerWindow::OpenFound(const QString& target, const QString& typed) {
    if (!document_) return;
    browser_->setSource(document_->UrlOf(target));
    // The first place of the word, as the search found it, and F3 for the next.
    QTextCursor top = browser_->textCursor();
    top.movePosition(QTextCursor::Start);
    browser_->setTextCursor(top);
    const bool found = browser_->find(HelpSearchPattern(typed));
    if (found) browser_->ensureCursorVisible();
    findBar_->ShowWord(typed.simplified());
}

QString HelpViewerWindow::StatusText() const { return statusLine_->currentMessage(); }

void HelpViewerWindow::FillContents() {
    syncing_ = true;
    contentsList_->clear();
    for (const HelpContentsEntry& entry : document_->contents) AddEntry(nullptr, entry);
    syncing_ = false;
    FitContentsWidth();
}

void HelpViewerWindow::FitContentsWidth() {
    auto* splitter = qobject_cast<QSplitter*>(sidePanel_->parentWidget());
    if (splitter == nullptr) return;
    // The widest title with its indentation, the item's margins, the list's
    // frame and a vertical scroll bar.
    const QFontMetrics metrics(contentsList_->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(contentsList_); *it; ++it) {
        int depth = 1;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        widest = std::max(widest, depth * contentsList_->indentation() +
                                      metrics.horizontalAdvance((*it)->text(0)));
    }
    constexpr int kItemMargins = 16;
    const int needed = widest + kItemMargins + 2 * contentsList_->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, contentsList_);
    // The page keeps the larger part of the window.
    const int total = std::max(splitter->width(), width());
    const int side =
        std::min(std::max(needed, kNarrowestContents), std::max(kNarrowestContents, total * 2 / 5));
    splitter->setSizes({side, std::max(0, total - side)});
}

void HelpViewerWindow::AddEntry(QTreeWidgetItem* parentItem, const HelpContentsEntry& entry) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(contentsList_);
    item->setText(0, entry.title);
    item->setData(0, Qt::UserRole, entry.target);
    item->setToolTip(0, entry.title);
    for (const HelpContentsEntry& child : entry.children) AddEntry(item, child);
}

void HelpViewerWindow::SyncContents(const QUrl& shown) {
    const QString target = browser_->TargetOf(shown);
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    QTreeWidgetItem* exact = nullptr;
    QTreeWidgetItem* samePage = nullptr;
    for (QTreeWidgetItemIterator it(contentsList_); *it; ++it) {
        const QString itemTarget = (*it)->data(0, Qt::UserRole).toString();
        if (itemTarget == target) {
            exact = *it;
            break;
        }
        if (!samePage && itemTarget == page) samePage = *it;
    }
    QTreeWidgetItem* item = exact ? exact : samePage;
    syncing_ = true;
    if (item) {
        contentsList_->setCurrentItem(item);
        contentsList_->scrollToItem(item);
    } else {
        contentsList_->setCurrentItem(nullptr);
    }
    syncing_ = false;
}

void HelpViewerWindow::UpdateTitle() {
    const QString pageTitle = browser_->documentTitle();
    setWindowTitle(pageTitle.isEmpty() ? QStringLiteral("Tolvane Help")
                                       : QStringLiteral("Tolvane Help - %1").arg(pageTitle));
}

void HelpViewerWindow::Tell(const QString& text) { statusLine_->showMessage(text); }

// ---------------------------------------------------------------------------

}  // namespace tolvane
