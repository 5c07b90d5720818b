// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_viewer_window.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "help/help_files.h"
#include "help/help_page_layout.h"
#include "help/help_pictures.h"
#include "help/help_search.h"
#include "help/help_search_panel.h"
#include "platform/button_keys.h"

namespace tolvane {

QStringList DefaultHelpFolders() {
    QStringList folders;
    const QString appDir = QCoreApplication::applicationDirPath();
    folders << appDir;
    folders << QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    for (const QString& generic :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(generic).filePath(QStringLiteral("tolvane"));
    // An installed program lives in <prefix>/bin with its data in <prefix>/share.
    folders << QDir::cleanPath(appDir + QStringLiteral("/../share/tolvane"));
    folders.removeDuplicates();
    return folders;
}

QString LocateHelpFile(const QString& name, const QStringList& folders) {
    // Whatever is there counts, so that a manifest that cannot be read is
    // reported as such, not as missing.
    const auto isDocument = [](const QString& path) {
        return QFileInfo::exists(QDir(path).filePath(QString::fromLatin1(kHelpManifestName)));
    };
    if (QFileInfo(name).isAbsolute())
        return isDocument(name) ? QFileInfo(name).canonicalFilePath() : QString();
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (isDocument(candidate)) return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

namespace {

// An entry of "pages" with its children; nothing when its shape is wrong.
std::optional<HelpContentsEntry> ReadEntry(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue target = object.value(QStringLiteral("target"));
    const QJsonValue children = object.value(QStringLiteral("children"));
    if (!value.isObject() || !title.isString() || !target.isString() ||
        !(children.isUndefined() || children.isArray()))
        return std::nullopt;
    HelpContentsEntry entry{title.toString(), target.toString(), {}};
    for (const QJsonValue& child : children.toArray()) {
        std::optional<HelpContentsEntry> read = ReadEntry(child);
        if (!read) return std::nullopt;
        entry.children.push_back(std::move(*read));
    }
    return entry;
}

}  // namespace

std::optional<HelpDocument> HelpDocument::Load(const QString& folder,
                                               HelpDocumentProblem* problem) {
    const QString manifest =
        QDir::toNativeSeparators(QDir(folder).filePath(QString::fromLatin1(kHelpManifestName)));
    const HelpFileContents file =
        ReadHelpFile(folder, QDir(folder).filePath(QString::fromLatin1(kHelpManifestName)));
    if (!file.ok) {
        *problem = {QStringLiteral("Its list of topics, %1, %2.").arg(manifest, file.problem),
                    QStringLiteral("cannot be shown: its list of topics %1").arg(file.problem)};
        return std::nullopt;
    }
    const auto damaged = [&](const QString& what) -> std::optional<HelpDocument> {
        *problem = {QStringLiteral("Its list of topics, %1, is damaged: %2.").arg(manifest, what),
                    QStringLiteral("is damaged")};
        return std::nullopt;
    };
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(file.data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return damaged(
            QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!json.isObject())
        return damaged(QStringLiteral("it holds a list where the contents and the topics belong"));
    const QJsonObject root = json.object();
    const QJsonValue contents = root.value(QStringLiteral("contents"));
    if (!contents.isString() || contents.toString().isEmpty())
        return damaged(QStringLiteral("it names no contents page"));
    const QJsonValue pages = root.value(QStringLiteral("pages"));
    if (!pages.isUndefined() && !pages.isArray())
        return damaged(QStringLiteral("\"pages\" is not a list"));
    const QJsonValue topicTable = root.value(QStringLiteral("topics"));
    if (!topicTable.isUndefined() && !topicTable.isObject())
        return damaged(QStringLiteral("\"topics\" is not a table of topic numbers"));

    HelpDocument document;
    document.folder = QFileInfo(folder).canonicalFilePath();
    document.title = root.value(QStringLiteral("title")).toString(QStringLiteral("Tolvane Help"));
    document.contentsPage = contents.toString();
    for (const QJsonValue& entry : pages.toArray()) {
        std::optional<HelpContentsEntry> read = ReadEntry(entry);
        if (!read)
            return damaged(QStringLiteral("an entry of \"pages\" is not a title with a target"));
        document.contents.push_back(std::move(*read));
    }
    const QJsonObject topics = topicTable.toObject();
    for (auto it = topics.begin(); it != topics.end(); ++it) {
        bool isNumber = false;
        const int topic = it.key().toInt(&isNumber);
        if (!isNumber) continue;  // not a topic the program can ask for
        if (!it.value().isString())
            return damaged(QStringLiteral("topic %1 names no page").arg(it.key()));
        document.topics.insert(topic, it.value().toString());
    }
    const QString contentsFile = document.contentsPage.section(QLatin1Char('#'), 0, 0);
    const HelpFileContents contentsPage =
        ReadHelpFile(document.folder, QDir(document.folder).filePath(contentsFile));
    if (!contentsPage.ok) {
        *problem = {
            QStringLiteral("Its contents page \"%1\" %2.")
                .arg(document.contentsPage, contentsPage.problem),
            QStringLiteral("cannot be shown: its contents page %1").arg(contentsPage.problem)};
        return std::nullopt;
    }
    return document;
}

QUrl HelpDocument::UrlOf(const QString& target) const {
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(target.section(QLatin1Char('#'), 0, 0)));
    const QString anchor = target.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

// ---------------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent), markTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed by the window, which opens nothing outside the help.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    markTimer_->setObjectName(QStringLiteral("helpMarkTimer"));
    markTimer_->setSingleShot(true);
    markTimer_->setInterval(1500);
    connect(markTimer_, &QTimer::timeout, this, [this] { setExtraSelections({}); });
    // Comes once the new page is laid out and scrolled to its anchor.
    connect(this, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& shown) { ArrangePage(shown); });
}

void HelpBrowser::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    FitPage();
}

void HelpBrowser::FitPage() {
    // The width a figure may take whether or not the vertical scroll bar shows,
    // so that fitting never makes the bar come and go.
    const int scrollBar = verticalScrollBar()->isVisible()
                              ? 0
                              : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const qreal room = viewport()->width() - scrollBar - 2 * document()->documentMargin() - 1;
    FitFigures(document(), room, devicePixelRatioF(),
               [this](const QUrl& name, QSize pixels) { return ReadFigure(name, pixels); });
    MakeRoomBelow(document(), anchor_, viewport()->height());
}

void HelpBrowser::ArrangePage(const QUrl& shown) {
    anchor_ = shown.fragment();
    setExtraSelections({});
    FitPage();
    const QTextBlock block = AnchorBlock(document(), anchor_);
    if (!block.isValid()) return;
    scrollToAnchor(anchor_);
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(QColor(0xff, 0xe8, 0x8a));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    setExtraSelections({mark});
    markTimer_->start();
}

QImage HelpBrowser::ReadFigure(const QUrl& name, QSize pixels) {
    // The same confined reading as loadResource, which has already told the
    // reader about a figure that is not shown.
    const QUrl url = Resolve(name);
    if (!url.isLocalFile() || root_.isEmpty()) return {};
    const HelpFileContents file = ReadHelpFile(root_, url.toLocalFile());
    if (!file.ok) return {};
    return DecodeHelpPicture(file.data, pixels).image;
}

void HelpBrowser::SetRoot(const QString& folder) {
    root_ = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

QUrl HelpBrowser::Resolve(const QUrl& url) const {
    if (!url.isRelative()) return url;
    const QUrl base = source().isEmpty() ? QUrl::fromLocalFile(root_ + QLatin1Char('/')) : source();
    return base.resolved(url);
}

bool HelpBrowser::IsOurs(const QUrl& resolved) const {
    return !root_.isEmpty() && resolved.isLocalFile() &&
           IsInsideHelpFolder(root_, resolved.toLocalFile());
}

QString HelpBrowser::TargetOf(const QUrl& current) const {
    if (!current.isLocalFile() || root_.isEmpty()) return {};
    QString target =
        QDir(root_).relativeFilePath(QFileInfo(current.toLocalFile()).canonicalFilePath());
    if (current.hasFragment()) target += QLatin1Char('#') + current.fragment();
    return target;
}

void HelpBrowser::SetReporter(std::function<void(const QString&)> report) {
    report_ = std::move(report);
}

QString HelpBrowser::DisplayName(const QUrl& url) const {
    if (!url.isLocalFile()) return url.toString();
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (!root_.isEmpty() && path.startsWith(root_ + QLatin1Char('/')))
        return path.mid(root_.size() + 1);
    return QDir::toNativeSeparators(path);
}

void HelpBrowser::Refuse(const QUrl& url, const QString& problem) {
    if (report_) report_(QStringLiteral("Not shown: %1 %2.").arg(DisplayName(url), problem));
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const bool isPage =
        type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
    if (isPage && report_) report_(QString());
    const QUrl url = Resolve(name);
    const HelpFileContents file =
        url.isLocalFile() && !root_.isEmpty()
            ? ReadHelpFile(root_, url.toLocalFile())
            : HelpFileContents{false, {}, QStringLiteral("lies outside the help folder")};
    // A refused file still gets an answer of its kind: an empty or invalid
    // answer makes Qt read the file itself.
    switch (type) {
        case QTextDocument::HtmlResource:
        case QTextDocument::MarkdownResource:
            if (file.ok) return QString::fromUtf8(file.data);
            Refuse(url, file.problem);
            if (type == QTextDocument::MarkdownResource)
                return QStringLiteral("# This page cannot be shown\n\n%1 %2.\n")
                    .arg(DisplayName(url), file.problem);
            return QStringLiteral(
                       "<html><body><h2>This page cannot be shown</h2><p>%1 %2.</p>"
                       "</body></html>")
                .arg(DisplayName(url).toHtmlEscaped(), file.problem.toHtmlEscaped());
        case QTextDocument::StyleSheetResource:
            if (file.ok) return QString::fromUtf8(file.data);
            Refuse(url, file.problem);
            return QString();
        case QTextDocument::ImageResource: {
            // A null picture would make Qt load the file by its name: a
            // refused one shows as a placeholder.
            if (!file.ok) {
                Refuse(url, file.problem);
                return HelpPicturePlaceholder();
            }
            const HelpPicture picture = DecodeHelpPicture(file.data);
            if (picture.image.isNull()) {
                Refuse(url, picture.problem);
                return HelpPicturePlaceholder();
            }
            return picture.image;
        }
        default:
            return QString();
    }
}

// ---------------------------------------------------------------------------

HelpViewerWindow::HelpViewerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(nullptr),
      contentsList_(nullptr),
      sidePanel_(nullptr),
      searchPanel_(nullptr),
      findBar_(nullptr),
      findText_(nullptr),
      findResult_(nullptr),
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
    backAction_ = toolBar->addAction(QStringLiteral("Back"));
    backAction_->setObjectName(QStringLiteral("helpBackAction"));
    backAction_->setShortcut(QKeySequence::Back);
    backAction_->setEnabled(false);
    forwardAction_ = toolBar->addAction(QStringLiteral("Forward"));
    forwardAction_->setObjectName(QStringLiteral("helpForwardAction"));
    forwardAction_->setShortcut(QKeySequence::Forward);
    forwardAction_->setEnabled(false);
    toolBar->addSeparator();
    QAction* findAction = toolBar->addAction(QStringLiteral("Find"));
    findAction->setObjectName(QStringLiteral("helpFindAction"));
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WindowShortcut);
    findAction->setToolTip(QStringLiteral("Find a word in this page (Ctrl+F)"));
    QAction* searchAction = toolBar->addAction(QStringLiteral("Search"));
    searchAction->setObjectName(QStringLiteral("helpSearchAction"));
    searchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    searchAction->setShortcutContext(Qt::WindowShortcut);
    searchAction->setToolTip(QStringLiteral("Search all pages of the help (Ctrl+Shift+F)"));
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

    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("helpFindBar"));
    auto* findLayout = new QHBoxLayout(findBar_);
    findLayout->setContentsMargins(6, 3, 6, 3);
    auto* findLabel = new QLabel(QStringLiteral("Find:"), findBar_);
    findText_ = new QLineEdit(findBar_);
    findText_->setObjectName(QStringLiteral("helpFindText"));
    findText_->setClearButtonEnabled(true);
    findLabel->setBuddy(findText_);
    auto* previousButton = new EnterPushButton(QStringLiteral("Previous"), findBar_);
    previousButton->setObjectName(QStringLiteral("helpFindPrevious"));
    auto* nextButton = new EnterPushButton(QStringLiteral("Next"), findBar_);
    nextButton->setObjectName(QStringLiteral("helpFindNext"));
    findResult_ = new QLabel(findBar_);
    findResult_->setObjectName(QStringLiteral("helpFindResult"));
    auto* closeFind = new EnterToolButton(findBar_);
    closeFind->setObjectName(QStringLiteral("helpFindClose"));
    closeFind->setText(QStringLiteral("Close"));
    findLayout->addWidget(findLabel);
    findLayout->addWidget(findText_, 1);
    findLayout->addWidget(previousButton);
    findLayout->addWidget(nextButton);
    findLayout->addWidget(findResult_);
    findLayout->addWidget(closeFind);
    findBar_->hide();
    layout->addWidget(findBar_);

    statusLine_ = new QStatusBar(this);
    statusLine_->setObjectName(QStringLiteral("helpStatus"));
    statusLine_->setSizeGripEnabled(true);
    layout->addWidget(statusLine_);

    auto* findNextAction = new QAction(this);
    findNextAction->setShortcut(QKeySequence::FindNext);
    addAction(findNextAction);
    auto* findPreviousAction = new QAction(this);
    findPreviousAction->setShortcut(QKeySequence::FindPrevious);
    addAction(findPreviousAction);
    auto* hideFindAction = new QAction(findBar_);
    hideFindAction->setShortcut(QKeySequence(Qt::Key_Escape));
    hideFindAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    findBar_->addAction(hideFindAction);
    addAction(findAction);
    addAction(searchAction);

    browser_->SetReporter([this](const QString& text) {
        if (text.isEmpty())
            statusLine_->clearMessage();
        else
            Tell(text);
    });
    connect(contentsAction, &QAction::triggered, this, [this] { ShowContents(); });
    connect(backAction_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forwardAction_, &QAction::triggered, browser_, &QTextBrowser::forward);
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
    connect(findAction, &QAction::triggered, this, [this] { ShowFindBar(); });
    connect(searchAction, &QAction::triggered, this, [this] { ShowSearch(); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
    connect(findText_, &QLineEdit::textEdited, this, [this] { findResult_->clear(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previousButton, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(findNextAction, &QAction::triggered, this, [this] { FindNext(false); });
    connect(findPreviousAction, &QAction::triggered, this, [this] { FindNext(true); });
    connect(closeFind, &QToolButton::clicked, findBar_, &QWidget::hide);
    connect(hideFindAction, &QAction::triggered, findBar_, &QWidget::hide);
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
    QStringList targets;  // the pages in the order of the contents
    for (QTreeWidgetItemIterator it(contentsList_); *it; ++it)
        targets << (*it)->data(0, Qt::UserRole).toString();
    searchPanel_->SetIndex(IndexHelpPages(document_->folder, targets));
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

void HelpViewerWindow::ShowFindBar() {
    findBar_->show();
    findText_->setFocus(Qt::ShortcutFocusReason);
    findText_->selectAll();
}

bool HelpViewerWindow::FindNext(bool backward) {
    const QString text = findText_->text();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A new search starts where the reader is, not at the top of the page.
    if (!browser_->textCursor().hasSelection())
        browser_->setTextCursor(browser_->cursorForPosition(QPoint(0, 0)));
    bool found = browser_->find(text, flags);
    if (!found) {
        // Wrap round to the other end of the page.
        QTextCursor cursor = browser_->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        browser_->setTextCursor(cursor);
        found = browser_->find(text, flags);
    }
    findResult_->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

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
    findText_->setText(typed.simplified());
    findResult_->clear();
    findBar_->show();
}

QString HelpViewerWindow::StatusText() const { return statusLine_->currentMessage(); }

void HelpViewerWindow::FillContents() {
    syncing_ = true;
    contentsList_->clear();
    for (const HelpContentsEntry& entry : document_->contents) AddEntry(nullptr, entry);
    syncing_ = false;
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

namespace {

constexpr int kHelpGap = 8;

void PlaceBeside(QWidget* help, QWidget* host) {
    if (!host) return;
    const QRect hostFrame = host->frameGeometry();
    const QScreen* screen = host->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!available.isValid()) {
        help->move(hostFrame.right() + kHelpGap, hostFrame.top());
        return;
    }
    const QRect place = HelpPlace(hostFrame, available, help->size());
    help->resize(place.size());
    help->move(place.topLeft());
}

}  // namespace

QRect HelpPlace(const QRect& hostFrame, const QRect& available, QSize size) {
    constexpr int kNarrowest = 480;
    size = size.boundedTo(available.size());
    const int rightRoom = available.right() - hostFrame.right() - kHelpGap;
    const int leftRoom = hostFrame.left() - available.left() - kHelpGap;
    int width = size.width();
    int x = 0;
    if (rightRoom >= width) {
        x = hostFrame.right() + 1 + kHelpGap;
    } else if (leftRoom >= width) {
        x = hostFrame.left() - kHelpGap - width;
    } else if (std::max(rightRoom, leftRoom) >= kNarrowest) {
        width = std::max(rightRoom, leftRoom);
        x = rightRoom >= leftRoom ? hostFrame.right() + 1 + kHelpGap : available.left();
    } else {
        x = available.right() + 1 - width;
    }
    const int y =
        std::clamp(hostFrame.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(x, y, width, size.height());
}

QtHelpViewer::QtHelpViewer(QStringList folders) : folders_(std::move(folders)) {}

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
        PlaceBeside(window_, host);
    }
    window_->Open(QString::fromStdString(helpFile), folders_);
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
