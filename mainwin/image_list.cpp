// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/image_list.h"

#include "resources/artwork.h"

namespace tolvane {

QIcon ImageList::Icon(int position) const {
    if (position < 1 || position > kCount) return {};
    return ToolbarIcon(position);
}

QPixmap ImageList::Picture(int position, QSize size, qreal devicePixelRatio) const {
    if (position < 1 || position > kCount) return {};
    return ToolbarPicture(position, size, devicePixelRatio);
}

}  // namespace tolvane
