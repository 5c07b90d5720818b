// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "platform/qt/qt_services.h"

namespace tolvane {

void QtClipboard::SetText(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void QtClipboard::SetPicture(const QImage& image, const QByteArray& svg) {
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/svg+xml"), svg);
    // The clipboard takes the data over.
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

}  // namespace tolvane
