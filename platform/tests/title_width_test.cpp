// SPDX-License-Identifier: GPL-3.0-or-later
// A message box is wide enough for the window manager to show its whole
// title, and no wider than its contents need when they need more.
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>

#include "platform/qt/title_width.h"

namespace tolvane {
namespace {

struct BoxRow {
    const char* name;
    const char* title;
    const char* text;
    QMessageBox::StandardButtons buttons;
    bool narrowerThanTitle;  // the box as Qt sizes it, before widening
};

void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }

const BoxRow kBoxes[] = {
    {"Validate", "Valid Parameters!", "Values are consistent", QMessageBox::Ok, true},
    {"Inconsistent", "Invalid Parameters input !",
     "Parameters inconsistent!\nAt least one is incorrect:\n[H+]=24 * pCO2 / [HCO3]\n32 <> 24 * "
     "40 / 24\n\nDo you want to re-enter Parameters ?",
     QMessageBox::Yes | QMessageBox::No, false},
    {"NoTitle", "Tolvane", "Sorry! An error occured !", QMessageBox::Ok, false},
    {"LongText", "Print",
     "The printer is paused; the job waits in its queue until the printer is resumed.",
     QMessageBox::Ok, false},
};

// The box as it shows, laid out at its own size.
QSize ShownSize(QMessageBox& box) {
    box.show();
    QApplication::processEvents();
    const QSize size = box.size();
    box.hide();
    return size;
}

class TitleWidthTest : public ::testing::TestWithParam<BoxRow> {};

TEST_P(TitleWidthTest, TheBoxLeavesTheWholeTitleRoom) {
    const BoxRow& row = GetParam();
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(row.title),
                    QString::fromLatin1(row.text), row.buttons);
    WidenForTitle(box);
    EXPECT_GE(ShownSize(box).width(), TitleBarWidth(box.windowTitle(), box.font()));
}

TEST_P(TitleWidthTest, ABoxWideEnoughAlreadyKeepsItsSize) {
    const BoxRow& row = GetParam();
    QMessageBox plain(QMessageBox::Information, QString::fromLatin1(row.title),
                      QString::fromLatin1(row.text), row.buttons);
    const QSize natural = ShownSize(plain);
    QMessageBox widened(QMessageBox::Information, QString::fromLatin1(row.title),
                        QString::fromLatin1(row.text), row.buttons);
    WidenForTitle(widened);
    const QSize shown = ShownSize(widened);
    const int needed = TitleBarWidth(widened.windowTitle(), widened.font());
    EXPECT_EQ(natural.width() < needed, row.narrowerThanTitle)
        << natural.width() << " for a title needing " << needed;
    EXPECT_EQ(shown.width(), std::max(natural.width(), needed));
    EXPECT_EQ(shown.height(), natural.height());
}

INSTANTIATE_TEST_SUITE_P(Boxes, TitleWidthTest, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(TitleBarWidth, GrowsWithTheTitleAndLeavesRoomForTheButtons) {
    const QFont font = QApplication::font();
    QFont bold = font;
    bold.setBold(true);
    const QString title = QStringLiteral("Valid Parameters!");
    EXPECT_GT(TitleBarWidth(title, font),
              QFontMetrics(bold).horizontalAdvance(title) + 3 * QFontMetrics(bold).height());
    EXPECT_GT(TitleBarWidth(title + title, font), TitleBarWidth(title, font));
}

}  // namespace
}  // namespace tolvane
