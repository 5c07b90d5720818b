// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the plane as an SVG document, written from its description
// alone: for a program or a page without the window toolkit.
#pragma once

#include <string>

#include "plane/plane_picture.h"

namespace tolvane::plane {

// The whole document, sized in pixels, with the title and description
// that readers and assistive technology announce.
std::string SvgDocument(const Picture& picture, const std::string& title,
                        const std::string& description);

// Text made safe for XML's text and attribute values.
std::string XmlEscaped(const std::string& text);

}  // namespace tolvane::plane
