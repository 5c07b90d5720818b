// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_page_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextImageFormat>

namespace tolvane {
namespace {

// A figure's own size, kept in its format once read.
constexpr int kOwnWidth = QTextFormat::UserProperty + 1;
constexpr int kOwnHeight = QTextFormat::UserProperty + 2;
// A piece of text's own point size, kept in its format once it is scaled.
constexpr int kOwnPointSize = QTextFormat::UserProperty + 3;

struct Figure {
    int position;
    QTextImageFormat format;
};

std::vector<Figure> FiguresOf(const QTextDocument* document) {
    std::vector<Figure> figures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                figures.push_back(
                    {it.fragment().position(), it.fragment().charFormat().toImageFormat()});
    return figures;
}

}  // namespace

void FitFigures(QTextDocument* document, qreal width, qreal pixelRatio, const FigureReader& read) {
    if (width <= 0 || pixelRatio <= 0) return;
    document->setUndoRedoEnabled(false);  // a page on show is never edited by the reader
    for (Figure& figure : FiguresOf(document)) {
        QTextImageFormat& format = figure.format;
        const QUrl name = document->baseUrl().resolved(QUrl(format.name()));
        if (!format.hasProperty(kOwnWidth)) {
            const QImage own = read(name, QSize());
            if (own.isNull()) continue;
            format.setProperty(kOwnWidth, own.width() / own.devicePixelRatio());
            format.setProperty(kOwnHeight, own.height() / own.devicePixelRatio());
        }
        const qreal ownWidth = format.doubleProperty(kOwnWidth);
        const qreal ownHeight = format.doubleProperty(kOwnHeight);
        if (ownWidth <= 0 || ownHeight <= 0) continue;
        // Whole pixels, so that the drawing meets the device pixels exactly.
        const int shownWidth = static_cast<int>(std::floor(std::min(width, ownWidth)));
        const int shownHeight = static_cast<int>(std::round(ownHeight * shownWidth / ownWidth));
        const QSize pixels(static_cast<int>(std::round(shownWidth * pixelRatio)),
                           static_cast<int>(std::round(shownHeight * pixelRatio)));
        const QImage shown = document->resource(QTextDocument::ImageResource, name).value<QImage>();
        const bool drawn = shown.size() == pixels && shown.devicePixelRatio() == pixelRatio;
        if (drawn && format.width() == shownWidth && format.height() == shownHeight) continue;
        if (!drawn) {
            QImage image = read(name, pixels);
            if (image.isNull()) continue;
            image.setDevicePixelRatio(pixelRatio);
            document->addResource(QTextDocument::ImageResource, name, image);
        }
        format.setWidth(shownWidth);
        format.setHeight(shownHeight);
        QTextCursor cursor(document);
        cursor.setPosition(figure.position);
        cursor.setPosition(figure.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

void ScaleText(QTextDocument* document, qreal factor) {
    if (factor <= 0) return;
    const qreal usual = document->defaultFont().pointSizeF();
    struct Piece {
        int position;
        int length;
        QTextCharFormat change;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) continue;
            const qreal own = format.hasProperty(kOwnPointSize)
                                  ? format.doubleProperty(kOwnPointSize)
                              : format.fontPointSize() > 0 ? format.fontPointSize()
                                                           : usual;
            // A page at its own size is left as it is.
            if (own <= 0 || (!format.hasProperty(kOwnPointSize) && qFuzzyCompare(factor, 1)))
                continue;
            const qreal wanted = own * factor;
            if (format.hasProperty(kOwnPointSize) && qFuzzyCompare(format.fontPointSize(), wanted))
                continue;
            QTextCharFormat change;
            change.setProperty(kOwnPointSize, own);
            change.setFontPointSize(wanted);
            pieces.push_back({it.fragment().position(), it.fragment().length(), change});
        }
    if (pieces.empty()) return;
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const Piece& piece : pieces) {
        cursor.setPosition(piece.position);
        cursor.setPosition(piece.position + piece.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(piece.change);
    }
    cursor.endEditBlock();
}

QTextBlock AnchorBlock(const QTextDocument* document, const QString& name) {
    if (name.isEmpty()) return {};
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) return block;
    return {};
}

void MakeRoomBelow(QTextDocument* document, const QString& name, qreal viewHeight) {
    QTextFrame* root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const qreal ordinary = document->documentMargin();
    const qreal current =
        format.hasProperty(QTextFormat::FrameBottomMargin) ? format.bottomMargin() : ordinary;
    qreal wanted = ordinary;
    const QTextBlock block = AnchorBlock(document, name);
    if (block.isValid()) {
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        const qreal pageHeight = layout->documentSize().height() - current;
        const qreal top = layout->blockBoundingRect(block).top();
        wanted = std::max(ordinary, top + viewHeight - pageHeight);
    }
    if (std::abs(wanted - current) < 0.5) return;
    format.setBottomMargin(wanted);
    root->setFrameFormat(format);
}

}  // namespace tolvane
