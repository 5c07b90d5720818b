// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the help pages, made from the bytes that the help read
// itself. A figure in SVG is drawn with every reference to another file
// taken out, so that drawing it reads nothing more.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <limits>

namespace tolvane {

// The widest and the highest picture a page may show, in pixels.
inline constexpr int kHelpPictureSideLimit = 4096;

struct HelpPicture {
    QImage image;     // null when it cannot be shown
    QString problem;  // then why, as the end of a sentence about the file
};

// PNG, JPEG, GIF and BMP pictures, and SVG figures without their <image>
// elements, processing instructions (such as xml-stylesheet), document type
// and links to anything but their own parts ("#id"). Drawn `pixels` large,
// or at its own size when `pixels` is empty; the limit is on its own size.
// A picture that would take more than `maxBytes` of memory drawn is not
// drawn, and one for which the memory cannot be had says so.
HelpPicture DecodeHelpPicture(const QByteArray& data, QSize pixels = QSize(),
                              qint64 maxBytes = std::numeric_limits<qint64>::max());

// A stand-in for a picture that is not shown: a small crossed grey box.
QImage HelpPicturePlaceholder();

}  // namespace tolvane
