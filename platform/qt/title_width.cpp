// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/title_width.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace tolvane {
namespace {

// The icon and the minimise, maximise and close buttons: four squares of
// about the title bar's height, which is the text's height and a margin.
constexpr int kTitleBarSquares = 4;
constexpr int kTitleBarMargin = 8;

}  // namespace

int TitleBarWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int square = metrics.height() + kTitleBarMargin;
    return metrics.horizontalAdvance(title) + kTitleBarSquares * square + 2 * kTitleBarMargin;
}

void WidenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int needed =
        TitleBarWidth(box.windowTitle(), box.font()) - margins.left() - margins.right();
    // A row of its own under everything, as wide as all columns.
    grid->addItem(new QSpacerItem(std::max(needed, 0), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace tolvane
