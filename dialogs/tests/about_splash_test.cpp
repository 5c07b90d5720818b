// SPDX-License-Identifier: GPL-3.0-or-later
// The About and splash windows, and the artwork they and the toolbar show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>

#include "dialogs/about_window.h"
#include "dialogs/splash_window.h"
#include "engine/state.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "resources/artwork.h"

namespace tolvane {
namespace {

using testing::Child;

using testing::PressKey;
using testing::ScopedDesktopFakes;

std::vector<std::string> SplitKeepingLast(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

// Pixels that are neither fully transparent nor all of one colour: the
// drawing really put something on the pixmap.
bool HasDrawing(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0) ++opaque;
            colours.insert(pixel);
        }
    return opaque > image.width() * image.height() / 10 && colours.size() > 3;
}

void Click(QWidget& widget, QPoint where, Qt::MouseButton button) {
    const QPointF local(where);
    const QPointF global(widget.mapToGlobal(where));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// ---- About text and window ----

TEST(AboutText, SevenLinesEachEndedByCrLf) {
    const std::string text = AboutText();
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    const std::vector<std::string> lines = SplitKeepingLast(text, "\r\n");
    ASSERT_EQ(lines.size(), 8u) << "seven lines and nothing after the last break";
    EXPECT_EQ(lines[0], "Tolvane");
    EXPECT_EQ(lines[1], "Version 1.0");
    for (int i = 2; i < 7; ++i) {
        SCOPED_TRACE("credit line " + std::to_string(i - 1));
        EXPECT_FALSE(lines[i].empty());
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "a lone CR or LF";
    }
    EXPECT_NE(lines[2].find("Tolvane"), std::string::npos)
        << "the first credit names the developers";
    EXPECT_NE(lines[6].find(", "), std::string::npos) << "the last credit ends with city, country";
    EXPECT_TRUE(lines[7].empty());
}

TEST(AboutText, UsesTheSharedLineBreak) {
    const std::string saved = AppState.CRLF;
    AppState.CRLF = "|";
    const std::string text = AboutText();
    AppState.CRLF = saved;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("Tolvane|Version 1.0|", 0), 0u);
    EXPECT_EQ(SplitKeepingLast(text, "|").size(), 8u);
}

TEST(AboutWindow, ShowsTheSameTextAtEveryOpening) {
    ScopedDesktopFakes fakes;
    std::vector<QString> shown;
    auto record = [&](QDialog& dialog) {
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        shown.push_back(label->text());
    };
    fakes.toolkit.handlers.push_back(record);
    fakes.toolkit.handlers.push_back(record);
    OpenAboutWindow(nullptr);
    OpenAboutWindow(nullptr);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(fakes.toolkit.shown, (std::vector<std::string>{"AboutFrm", "AboutFrm"}));
    EXPECT_EQ(shown[0], shown[1]);
    // On screen each CR LF is one line break, so seven lines and a final break.
    QString expected = QString::fromStdString(AboutText());
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(shown[0], expected);
    EXPECT_FALSE(shown[0].contains(QLatin1Char('\r')));
    EXPECT_EQ(shown[0].count(QLatin1Char('\n')), 7);
}

TEST(AboutWindow, CaptionNoButtonsAndOnlyTheCloseBoxCloses) {
    ScopedDesktopFakes fakes;
    bool ran = false;
    fakes.toolkit.handlers.push_back([&](QDialog& dialog) {
        ran = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About "));
        EXPECT_TRUE(dialog.findChildren<QAbstractButton*>().isEmpty());
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            PressKey(&dialog, key);
            EXPECT_TRUE(dialog.isVisible()) << "key " << key;
        }
        // The close box.
        EXPECT_TRUE(dialog.close());
        EXPECT_FALSE(dialog.isVisible());
    });
    OpenAboutWindow(nullptr);
    EXPECT_TRUE(ran);
}

TEST(AboutWindow, DrawsThePictureOnWhiteAtTheTopLeft) {
    AboutFrm form(nullptr);
    form.Load();
    const QImage image = form.grab().toImage();
    // Inside the drop of blood: strongly red.
    const QColor drop = image.pixelColor(62, 100);
    EXPECT_GT(drop.red(), 120);
    EXPECT_LT(drop.green(), 90);
    // Above the drop's tip and below the text: the window's white.
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(form.width() - 3, form.height() - 3), QColor(Qt::white));
}

// ---- Splash window ----

struct SplashCloser {
    const char* name;
    std::function<void(InitFrm&)> act;
};

TEST(SplashWindow, ClosesAtOnceOnAnyKeyClickOrTick) {
    const SplashCloser closers[] = {
        {"Shift alone", [](InitFrm& f) { PressKey(&f, Qt::Key_Shift, Qt::ShiftModifier); }},
        {"Ctrl alone", [](InitFrm& f) { PressKey(&f, Qt::Key_Control, Qt::ControlModifier); }},
        {"Escape", [](InitFrm& f) { PressKey(&f, Qt::Key_Escape); }},
        {"a letter", [](InitFrm& f) { PressKey(&f, Qt::Key_A); }},
        {"left click", [](InitFrm& f) { Click(f, QPoint(200, 100), Qt::LeftButton); }},
        {"right click near a corner", [](InitFrm& f) { Click(f, QPoint(2, 2), Qt::RightButton); }},
        {"first tick of Timer1",
         [](InitFrm& f) {
             QMetaObject::invokeMethod(Child<QTimer>(f, "Timer1"), "timeout", Qt::DirectConnection);
         }},
    };
    for (const SplashCloser& closer : closers) {
        SCOPED_TRACE(closer.name);
        ScopedDesktopFakes fakes;
        bool closedByAct = false;
        bool timerStopped = false;
        fakes.toolkit.handlers.push_back([&](QDialog& dialog) {
            auto* form = qobject_cast<InitFrm*>(&dialog);
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(form->isVisible());
            closer.act(*form);
            closedByAct = !form->isVisible();
            timerStopped = !Child<QTimer>(*form, "Timer1")->isActive();
        });
        OpenSplashWindow(nullptr);
        EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{"InitFrm"});
        EXPECT_TRUE(closedByAct);
        EXPECT_TRUE(timerStopped) << "the timer goes with the window";
    }
}

TEST(SplashWindow, Timer1RunsFromCreationForOneTwoSecondTick) {
    InitFrm form(nullptr);
    // Found by its name, as a tool finds it.
    auto* timer = Child<QTimer>(form, "Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive()) << "running before the window is shown";
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isSingleShot());
}

TEST(SplashWindow, HasNoTitleBarAndShowsThePicture) {
    InitFrm form(nullptr);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty()) << "no controls to take keys first";
    const QImage image = form.grab().toImage();
    // The splash picture's deep blue ground, not a default window grey.
    const QColor ground = image.pixelColor(150, 20);
    EXPECT_GT(ground.blue(), ground.red() + 30);
    EXPECT_LT(ground.lightness(), 110);
}

// ---- Artwork ----

TEST(Artwork, EveryToolbarPictureIsADistinctDrawing) {
    std::vector<QImage> seen;
    for (int position = 1; position <= 11; ++position) {
        SCOPED_TRACE("picture " + std::to_string(position));
        EXPECT_TRUE(QFile::exists(ToolbarPicturePath(position)));
        const QIcon icon = ToolbarIcon(position);
        ASSERT_FALSE(icon.isNull());
        const QPixmap fromIcon = icon.pixmap(QSize(32, 32));
        EXPECT_TRUE(HasDrawing(fromIcon));
        const QImage image = ToolbarPicture(position, QSize(32, 32), 1.0).toImage();
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NE(image, seen[i]) << "same drawing as picture " << i + 1;
        seen.push_back(image);
    }
}

TEST(Artwork, ToolbarPositionsOutsideTheStoreGiveNothing) {
    for (int position : {-1, 0, 12}) {
        SCOPED_TRACE(position);
        EXPECT_TRUE(ToolbarIcon(position).isNull());
        EXPECT_TRUE(ToolbarPicture(position, QSize(16, 16), 1.0).isNull());
    }
}

TEST(Artwork, PicturesHaveTheirLogicalSizeAtEveryPixelRatio) {
    struct Row {
        const char* name;
        std::function<QPixmap(qreal)> make;
        QSize logical;
    };
    const Row rows[] = {
        {"splash", [](qreal r) { return SplashPicture(r); }, QSize(467, 211)},
        {"About", [](qreal r) { return AboutPicture(r); }, QSize(134, 154)},
        {"toolbar 16", [](qreal r) { return ToolbarPicture(5, QSize(16, 16), r); }, QSize(16, 16)},
        {"toolbar 24", [](qreal r) { return ToolbarPicture(11, QSize(24, 24), r); }, QSize(24, 24)},
    };
    for (const Row& row : rows) {
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(ratio));
            const QPixmap pixmap = row.make(ratio);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), row.logical);
            EXPECT_EQ(pixmap.size(), (QSizeF(row.logical) * ratio).toSize());
            EXPECT_TRUE(HasDrawing(pixmap));
        }
    }
}

TEST(Artwork, ApplicationIconScales) {
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        EXPECT_EQ(pixmap.size(), QSize(size, size));
        EXPECT_TRUE(HasDrawing(pixmap));
    }
}

}  // namespace
}  // namespace tolvane
