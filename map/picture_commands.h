// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, save and print of a picture that a window draws (the acid-base map,
// the gamblegram): PNG or SVG by the file name's extension through the
// program's one writer of files the user names, the window's own dialogs
// and boxes, and the program's printing path with its messages.
#pragma once

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QString>

class QWidget;

namespace tolvane {

// Makes the picture only when it is asked for.
using PngSource = std::function<QImage()>;
using SvgSource = std::function<QByteArray()>;

// Writes PNG or SVG by the file name's extension; false with a reason otherwise.
bool SavePictureFile(const QString& fileName, const PngSource& png, const SvgSource& svg,
                     QString* why);

void CopyPictureToClipboard(const QImage& png, const QByteArray& svg);

// Asks for a file name through the file-name dialog as `window`'s own,
// with "Replace it?" for a file that is there, then saves; a failure is told.
void SavePictureAsked(QWidget* window, const char* suggestedName, const PngSource& png,
                      const SvgSource& svg);

// The picture on the default printer; a refusal or a waiting job is told.
void PrintPictureOf(QWidget* window, const QByteArray& svg);

}  // namespace tolvane
