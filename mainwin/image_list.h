// SPDX-License-Identifier: GPL-3.0-or-later
// ImageList1: the toolbar's picture store, picture N for button N.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tolvane {

class ImageList {
public:
    static constexpr int kCount = 11;
    // 1-based; null outside 1 to kCount.
    QIcon Icon(int position) const;
    QPixmap Picture(int position, QSize size, qreal devicePixelRatio) const;
};

}  // namespace tolvane
