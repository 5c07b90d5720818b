// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard.
#pragma once

#include <string>

class QByteArray;
class QImage;

namespace tolvane {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text with a plain text.
    virtual void SetText(const std::string& text) = 0;
    // Replaces the clipboard's content with a picture: the image, and the
    // same picture as SVG for programs that take a drawing.
    virtual void SetPicture(const QImage& image, const QByteArray& svg) = 0;
};

}  // namespace tolvane
