// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer's page: a text browser confined to the files of its own
// help document.
#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

class QTimer;

namespace tolvane {

// The most memory the decoded pictures of one page may take, the page's
// fitted drawings included. The browser keeps the pictures of the page on
// show only, so this is also the most its picture cache holds.
inline constexpr qint64 kHelpPagePictureBytes = 96 * 1024 * 1024;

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

    // The reader's zoom, and the text's scale: the zoom times the desktop's
    // font size over the size the pages are written for (never below 1).
    void SetZoom(qreal zoom);
    qreal Zoom() const { return zoom_; }
    qreal TextScale() const;
    void SetDesktopFontSize(qreal points);

    // The memory the pictures of the page on show take, and the most they may.
    qint64 PictureBytes() const { return pictureBytes_; }
    void SetPictureBudget(qint64 bytes) { pictureBudget_ = bytes; }

    // A page fits the view's width: figures scale down to it, drawn for the
    // screen. A section asked for by its anchor comes to the top of the
    // view, with room below the last section, and is marked for a moment.
    QTimer* MarkTimer() const { return markTimer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ArrangePage(const QUrl& shown);
    void FitPage();
    QImage ReadFigure(const QUrl& name, QSize pixels);
    void Refuse(const QUrl& url, const QString& problem);
    void StartPage();
    QVariant PageOrRefusal(int type, const QUrl& url, const QByteArray& data, QString problem);
    QString DisplayName(const QUrl& url) const;

    QString root_;
    QString anchor_;  // the section last asked for on the page on show
    QTimer* markTimer_;
    std::function<void(const QString&)> report_;
    qreal zoom_ = 1;
    qreal desktopFontPoints_;
    qint64 pictureBudget_ = kHelpPagePictureBytes;
    qint64 pictureBytes_ = 0;
    QSet<QUrl> refused_;          // pictures of this page that are not shown
    QHash<QUrl, qint64> fitted_;  // drawings made to fit the view, and their size
};

}  // namespace tolvane
