// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_browser.h"

#include <algorithm>

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "help/help_files.h"
#include "help/help_page_layout.h"
#include "help/help_page_text.h"
#include "help/help_pictures.h"

namespace tolvane {
namespace {

// The help's style sheet sets its sizes for a desktop font of this size.
constexpr qreal kPagesWrittenForPoints = 10;

qreal DesktopFontPoints() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent), markTimer_(new QTimer(this)), desktopFontPoints_(DesktopFontPoints()) {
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

void HelpBrowser::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    // The desktop's settings changed: its font size may be among them.
    if (event->type() == QEvent::ThemeChange) SetDesktopFontSize(DesktopFontPoints());
}

qreal HelpBrowser::TextScale() const {
    return zoom_ * std::max<qreal>(1, desktopFontPoints_ / kPagesWrittenForPoints);
}

void HelpBrowser::SetZoom(qreal zoom) {
    zoom_ = zoom;
    ScaleText(document(), TextScale());
    FitPage();
}

void HelpBrowser::SetDesktopFontSize(qreal points) {
    desktopFontPoints_ = points;
    ScaleText(document(), TextScale());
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
    ScaleText(document(), TextScale());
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
    if (!url.isLocalFile() || root_.isEmpty() || refused_.contains(url)) return {};
    // Its own size is that of the picture the page already holds.
    if (pixels.isEmpty())
        return document()->resource(QTextDocument::ImageResource, url).value<QImage>();
    const HelpFileContents file = ReadHelpFile(root_, url.toLocalFile());
    if (!file.ok) return {};
    // The drawing takes the place of the one made for an earlier width.
    const qint64 earlier = fitted_.value(url);
    const HelpPicture picture =
        DecodeHelpPicture(file.data, pixels, pictureBudget_ - pictureBytes_ + earlier);
    if (picture.image.isNull()) {
        Refuse(url, picture.problem);
        return {};
    }
    pictureBytes_ += picture.image.sizeInBytes() - earlier;
    fitted_.insert(url, picture.image.sizeInBytes());
    return picture.image;
}

void HelpBrowser::StartPage() {
    if (report_) report_(QString());
    // The drawings of the page before go: the cache holds this page's alone.
    for (auto it = fitted_.cbegin(); it != fitted_.cend(); ++it)
        document()->addResource(QTextDocument::ImageResource, it.key(), QVariant());
    fitted_.clear();
    refused_.clear();
    pictureBytes_ = 0;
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
    if (isPage) StartPage();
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
            return PageOrRefusal(type, url, file.data, file.ok ? QString() : file.problem);
        case QTextDocument::StyleSheetResource:
            if (file.ok) return QString::fromUtf8(file.data);
            Refuse(url, file.problem);
            return QString();
        case QTextDocument::ImageResource: {
            // A null picture would make Qt load the file by its name: a
            // refused one shows as a placeholder.
            const HelpPicture picture =
                file.ok ? DecodeHelpPicture(file.data, QSize(), pictureBudget_ - pictureBytes_)
                        : HelpPicture{{}, file.problem};
            if (picture.image.isNull()) {
                refused_.insert(url);
                Refuse(url, picture.problem);
                return HelpPicturePlaceholder();
            }
            pictureBytes_ += picture.image.sizeInBytes();
            return picture.image;
        }
        default:
            return QString();
    }
}

QVariant HelpBrowser::PageOrRefusal(int type, const QUrl& url, const QByteArray& data,
                                    QString problem) {
    QString page = QString::fromUtf8(data);
    // A page that Qt would take minutes to lay out is not handed to it.
    if (problem.isEmpty() && type == QTextDocument::HtmlResource)
        problem = ReadHelpPageText(page).problem;
    if (problem.isEmpty()) return page;
    page.clear();
    Refuse(url, problem);
    if (type == QTextDocument::MarkdownResource)
        return QStringLiteral("# This page cannot be shown\n\n%1 %2.\n")
            .arg(DisplayName(url), problem);
    return QStringLiteral(
               "<html><body><h2>This page cannot be shown</h2><p>%1 %2.</p>"
               "</body></html>")
        .arg(DisplayName(url).toHtmlEscaped(), problem.toHtmlEscaped());
}

}  // namespace tolvane
