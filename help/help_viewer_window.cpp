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
#include "platform/widgets/window_actions.h"

namespace tolvane {
namespace {

// The contents list is never narrower than this.
constexpr int kNarrowestContents = 200;

}  // namespace

HelpViewerWindow::HelpViewerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      helpBrowser_(nullptr),
      helpContents_(nullptr),
      helpSidePanel_(nullptr),
      helpSearchPanel_(nullptr),
      helpFindBar_(nullptr),
      helpStatus_(nullptr),
      helpBackAction_(nullptr),
      helpForwardAction_(nullptr) {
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
    helpBackAction_ = AddWindowAction(this, "helpBackAction", QStringLiteral("Back"),
                                      {QKeySequence::Back}, [this] { helpBrowser_->backward(); });
    helpBackAction_->setEnabled(false);
    toolBar->addAction(helpBackAction_);
    helpForwardAction_ =
        AddWindowAction(this, "helpForwardAction", QStringLiteral("Forward"),
                        {QKeySequence::Forward}, [this] { helpBrowser_->forward(); });
    helpForwardAction_->setEnabled(false);
    toolBar->addAction(helpForwardAction_);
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
    helpSidePanel_ = new QTabWidget(splitter);
    helpSidePanel_->setObjectName(QStringLiteral("helpSidePanel"));
    helpSidePanel_->setDocumentMode(true);
    helpContents_ = new QTreeWidget(helpSidePanel_);
    helpContents_->setObjectName(QStringLiteral("helpContents"));
    helpContents_->setHeaderHidden(true);
    helpContents_->setColumnCount(1);
    helpContents_->setRootIsDecorated(true);
    helpSearchPanel_ = new HelpSearchPanel(
        helpSidePanel_,
        [this](const QString& target, const QString& typed) { OpenFound(target, typed); });
    helpSidePanel_->addTab(helpContents_, QStringLiteral("Contents"));
    helpSidePanel_->addTab(helpSearchPanel_, QStringLiteral("Search"));
    helpBrowser_ = new HelpBrowser(splitter);
    splitter->addWidget(helpSidePanel_);
    splitter->addWidget(helpBrowser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 640});
    layout->addWidget(splitter, 1);

    helpFindBar_ = new HelpFindBar(this, helpBrowser_);
    layout->addWidget(helpFindBar_);

    helpStatus_ = new QStatusBar(this);
    helpStatus_->setObjectName(QStringLiteral("helpStatus"));
    helpStatus_->setSizeGripEnabled(true);
    layout->addWidget(helpStatus_);

    AddWindowAction(this, "helpFindNextAction", QString(), {QKeySequence::FindNext},
                    [this] { FindNext(false); });
    AddWindowAction(this, "helpFindPreviousAction", QString(), {QKeySequence::FindPrevious},
                    [this] { FindNext(true); });
    AddHelpPageCommands(this, toolBar, helpBrowser_, [this](const QString& text) { Tell(text); });

    helpBrowser_->SetReporter([this](const QString& text) {
        if (text.isEmpty())
            helpStatus_->clearMessage();
        else
            Tell(text);
    });
    connect(contentsAction, &QAction::triggered, this, [this] { ShowContents(); });
    connect(helpBrowser_, &QTextBrowser::backwardAvailable, helpBackAction_, &QAction::setEnabled);
    connect(helpBrowser_, &QTextBrowser::forwardAvailable, helpForwardAction_,
            &QAction::setEnabled);
    connect(helpBrowser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { FollowLink(url); });
    // The signal comes before source() is updated: use its argument.
    connect(helpBrowser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& shown) {
        SyncContents(helpBrowser_->Resolve(shown));
        UpdateTitle();
    });
    connect(helpBrowser_, &QTextBrowser::highlighted, this, [this](const QUrl& url) {
        if (url.isEmpty())
            helpStatus_->clearMessage();
        else
            helpStatus_->showMessage(url.toString());
    });
    connect(helpContents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (syncing_ || item == nullptr || !document_) return;
        helpBrowser_->setSource(document_->UrlOf(item->data(0, Qt::UserRole).toString()));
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
    helpBrowser_->SetRoot(document_->folder);
    helpBrowser_->clearHistory();
    FillContents();
    helpSearchPanel_->SetIndex(IndexHelpPages(document_->folder, document_->ContentsTargets()));
    return true;
}

void HelpViewerWindow::ShowMissing(const QString& helpFile, const QStringList& folders,
                                   const HelpDocumentProblem& problem) {
    openedFile_.clear();
    helpBrowser_->SetRoot(QString());
    helpBrowser_->clearHistory();
    helpContents_->clear();
    helpSearchPanel_->SetIndex({});
    QString places;
    for (const QString& folder : folders)
        places +=
            QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(folder).toHtmlEscaped());
    const QString reason =
        problem.detail.isEmpty()
            ? QStringLiteral("The help file <b>%1</b> was not found.").arg(helpFile.toHtmlEscaped())
            : QStringLiteral("The help file <b>%1</b> cannot be shown. %2")
                  .arg(helpFile.toHtmlEscaped(), problem.detail.toHtmlEscaped());
    helpBrowser_->setHtml(QStringLiteral("<h2>Help is not available</h2><p>%1</p>"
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
    helpBrowser_->setSource(document_->UrlOf(document_->contentsPage));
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
    helpBrowser_->setSource(document_->UrlOf(target));
}

void HelpViewerWindow::FollowLink(const QUrl& url) {
    const QUrl resolved = helpBrowser_->Resolve(url);
    const QString suffix = QFileInfo(resolved.toLocalFile()).suffix().toLower();
    if (helpBrowser_->IsOurs(resolved) &&
        (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))) {
        helpBrowser_->setSource(resolved);
        return;
    }
    // Nothing outside the help opens here: no network, no other files.
    Tell(QStringLiteral("Not opened here, it is outside the help: %1").arg(url.toString()));
}

void HelpViewerWindow::ShowFindBar() { helpFindBar_->Open(); }

bool HelpViewerWindow::FindNext(bool backward) { return helpFindBar_->FindNext(backward); }

void HelpViewerWindow::ShowSearch() {
    helpSidePanel_->setCurrentWidget(helpSearchPanel_);
    helpSearchPanel_->FocusField();
}

void HelpViewerWindow::OpenFound(const QString& target, const QString& typed) {
    if (!document_) return;
    helpBrowser_->setSource(document_->UrlOf(target));
    // The first place of the word, as the search found it, and F3 for the next.
    QTextCursor top = helpBrowser_->textCursor();
    top.movePosition(QTextCursor::Start);
    helpBrowser_->setTextCursor(top);
    const bool found = helpBrowser_->find(HelpSearchPattern(typed));
    if (found) helpBrowser_->ensureCursorVisible();
    helpFindBar_->ShowWord(typed.simplified());
}

QString HelpViewerWindow::StatusText() const { return helpStatus_->currentMessage(); }

void HelpViewerWindow::FillContents() {
    syncing_ = true;
    helpContents_->clear();
    for (const HelpContentsEntry& entry : document_->contents) AddEntry(nullptr, entry);
    syncing_ = false;
    FitContentsWidth();
}

void HelpViewerWindow::FitContentsWidth() {
    auto* splitter = qobject_cast<QSplitter*>(helpSidePanel_->parentWidget());
    if (splitter == nullptr) return;
    // The widest title with its indentation, the item's margins, the list's
    // frame and a vertical scroll bar.
    const QFontMetrics metrics(helpContents_->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(helpContents_); *it; ++it) {
        int depth = 1;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        widest = std::max(widest, depth * helpContents_->indentation() +
                                      metrics.horizontalAdvance((*it)->text(0)));
    }
    constexpr int kItemMargins = 16;
    const int needed = widest + kItemMargins + 2 * helpContents_->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, helpContents_);
    // The page keeps the larger part of the window.
    const int total = std::max(splitter->width(), width());
    const int side =
        std::min(std::max(needed, kNarrowestContents), std::max(kNarrowestContents, total * 2 / 5));
    splitter->setSizes({side, std::max(0, total - side)});
}

void HelpViewerWindow::AddEntry(QTreeWidgetItem* parentItem, const HelpContentsEntry& entry) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(helpContents_);
    item->setText(0, entry.title);
    item->setData(0, Qt::UserRole, entry.target);
    item->setToolTip(0, entry.title);
    for (const HelpContentsEntry& child : entry.children) AddEntry(item, child);
    // An entry that gathers other pages (a heading of the learning path) shows
    // them at once; a page's own sections stay folded under it.
    const QString page = entry.target.section(QLatin1Char('#'), 0, 0);
    if (std::any_of(entry.children.begin(), entry.children.end(),
                    [&](const HelpContentsEntry& child) {
                        return child.target.section(QLatin1Char('#'), 0, 0) != page;
                    }))
        item->setExpanded(true);
}

void HelpViewerWindow::SyncContents(const QUrl& shown) {
    const QString target = helpBrowser_->TargetOf(shown);
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    QTreeWidgetItem* exact = nullptr;
    QTreeWidgetItem* samePage = nullptr;
    for (QTreeWidgetItemIterator it(helpContents_); *it; ++it) {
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
        helpContents_->setCurrentItem(item);
        helpContents_->scrollToItem(item);
    } else {
        helpContents_->setCurrentItem(nullptr);
    }
    syncing_ = false;
}

void HelpViewerWindow::UpdateTitle() {
    const QString pageTitle = helpBrowser_->documentTitle();
    setWindowTitle(pageTitle.isEmpty() ? QStringLiteral("Tolvane Help")
                                       : QStringLiteral("Tolvane Help - %1").arg(pageTitle));
}

void HelpViewerWindow::Tell(const QString& text) { helpStatus_->showMessage(text); }

// ---------------------------------------------------------------------------

}  // namespace tolvane
