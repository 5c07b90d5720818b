// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer reads its own folder and nothing else. Hostile pages in a
// help folder are opened as the reader opens them (a link clicked in the
// contents page), laid out and drawn, while a folder outside the help is
// watched for any open and named pipes are watched for any reader.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "help/help_viewer_window.h"
#include "platform/qt/winhelp.h"
#include "platform/testing/desktop_fakes.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tolvane {
namespace {

#ifdef Q_OS_LINUX

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

void MakePipe(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void MakeLink(const QString& target, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

// A regular file of 5 MiB, more than the viewer reads of any one file:
// `start`, then zero bytes.
void MakeOversized(const QString& path, const QByteArray& start) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(start);
    ASSERT_TRUE(file.resize(5 * 1024 * 1024));
}

QByteArray Png(QColor colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Every open of a file in a folder, or of the folder itself, from the
// watch's start on.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN)) {}
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool Ready() const { return fd_ >= 0 && watch_ >= 0; }

    QStringList Opened() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                names << (event->len ? QString::fromLocal8Bit(event->name)
                                     : QStringLiteral("(the folder itself)"));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd_;
    int watch_;
};

// Named pipes that tell whether anyone opened them for reading. A writer
// can open a pipe without blocking only while the pipe has a reader; the
// probe then closes its end at once, so a reader stuck in open() gets an
// empty file instead of hanging the test.
class PipeProbe {
public:
    explicit PipeProbe(QStringList pipes)
        : pipes_(std::move(pipes)), thread_([this](std::stop_token stop) { Run(stop); }) {}

    QStringList Opened() {
        const std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    void Run(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            for (const QString& pipe : pipes_) {
                const int fd =
                    ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                ::close(fd);
                const std::lock_guard lock(mutex_);
                if (!opened_.contains(pipe)) opened_ << pipe;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const QStringList pipes_;
    std::mutex mutex_;
    QStringList opened_;
    std::jthread thread_;
};

// A page of the hostile help folder and what the reader is told about it.
// "OUT" in the texts stands for the folder outside the help.
struct PageRow {
    const char* name;
    const char* page;  // followed as a link from the contents page
    const char* head;  // put into the page's <head>; nullptr: the fixture made the page
    const char* body;
    const char* status;  // the viewer's status line afterwards; "" says nothing was held back
    const char* shows;   // text on show afterwards
};

// An endless read, if one happens, fails at once instead of filling the
// machine's memory: the child that reads gets only a little more than it has.
void LimitMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return;  // the sanitizer's shadow memory needs the whole address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                         (rlim_t{1} << 30);
    const rlimit memory{limit, limit};
    ::setrlimit(RLIMIT_AS, &memory);
}

class HelpConfinementTest : public ::testing::Test {
protected:
    void SetUp() override {
        outside = QDir(base.path()).filePath(QStringLiteral("outside"));
        document = QDir(base.path()).filePath(QStringLiteral("help/orvik.hlp"));
        QDir().mkpath(outside);
        WriteFile(Outside("outside.css"), "p { color: #ff0000; }");
        WriteFile(Outside("x.png"), Png(Qt::green));
        WriteFile(Outside("page.html"), "<html><body><p>Outside page</p></body></html>");

        WriteFile(Doc("manifest.json"),
                  R"({"contents": "index.html",
                      "pages": [{"title": "Start", "target": "index.html"},
                                {"title": "Pipe", "target": "pipe.html"},
                                {"title": "Outside", "target": "outside.html"},
                                {"title": "Oversized", "target": "big.html"}],
                      "topics": {"1": "index.html"}})");
        WriteFile(Doc("index.html"),
                  "<html><head><title>Start</title></head>"
                  "<body><p>Start</p></body></html>");
        WriteFile(Doc("imports.css"),
                  QStringLiteral("@import url(\"file://%1/outside.css\");\np { margin: 2px; }")
                      .arg(outside)
                      .toUtf8());
        // A figure drawn red on its left half, with pictures from outside
        // asked for on its right half, and a style sheet from outside asked
        // for in two ways.
        WriteFile(Doc("figures/hostile.svg"), QStringLiteral(
                                                  R"(<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/css" href="%1/outside.css"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="100" height="100" viewBox="0 0 100 100">
<style type="text/css">@import url("%1/outside.css");</style>
<rect x="0" y="0" width="50" height="100" fill="#ff0000"/>
<image x="50" y="0" width="50" height="50" xlink:href="%1/x.png"/>
<image x="50" y="50" width="50" height="50" xlink:href="file://%1/x.png"/>
</svg>
)")
                                                  .arg(outside)
                                                  .toUtf8());
        MakeLink(Outside("x.png"), Doc("figures/link.png"));
        MakeLink(Outside("page.html"), Doc("outside.html"));
        MakeLink(QStringLiteral("/dev/zero"), Doc("figures/zero.png"));
        MakeLink(QStringLiteral("/dev/zero"), Doc("zero.css"));
        MakePipe(Doc("figures/pipe.png"));
        MakePipe(Doc("pipe.css"));
        MakePipe(Doc("pipe.html"));
        MakeOversized(Doc("figures/big.png"), Png(Qt::green));
        // The zero bytes fall in a comment, which is quick to pass over.
        MakeOversized(Doc("big.html"), "<html><body><p>Oversized page</p><!--");
    }

    QString Outside(const char* name) const {
        return QDir(outside).filePath(QString::fromLatin1(name));
    }
    QString Doc(const char* name) const {
        return QDir(document).filePath(QString::fromLatin1(name));
    }
    QString WithOutside(const char* text) const {
        return QString::fromUtf8(text).replace(QStringLiteral("OUT"), outside);
    }

    // The reader opens the contents and follows a link to `page`; the page
    // is laid out and drawn, which loads its pictures.
    HelpViewerWindow* Follow(const QString& page) {
        viewer.ShowContents(&owner, kHelpFile);
        HelpViewerWindow* window = viewer.Window();
        emit window->Browser()->anchorClicked(QUrl(page));
        window->Browser()->document()->size();
        (void)window->Browser()->viewport()->grab();
        return window;
    }

    // Writes the row's page, follows the link to it and says what differs
    // from the row; empty when nothing does.
    std::string Check(const PageRow& row) {
        if (row.head != nullptr)
            WriteFile(Doc(row.page), WithOutside("<html><head><title>Case</title>%1</head>"
                                                 "<body><p>Case page</p>%2</body></html>")
                                         .arg(WithOutside(row.head), WithOutside(row.body))
                                         .toUtf8());
        HelpViewerWindow* window = Follow(QString::fromLatin1(row.page));
        std::string differs;
        const QString status = window->StatusText();
        if (status != WithOutside(row.status))
            differs += "status line \"" + status.toStdString() + "\", expected \"" +
                       WithOutside(row.status).toStdString() + "\"; ";
        const QString shown = window->Browser()->toPlainText();
        if (!shown.contains(QString::fromUtf8(row.shows)))
            differs += "shows \"" + shown.toStdString() + "\"; ";
        return differs;
    }

    // The rows that point at /dev/zero, run in the child of a death test
    // under a memory limit: how many differ.
    int DevZeroFailures() {
        LimitMemory();
        const PageRow rows[] = {
            {"picture that is /dev/zero", "img-zero.html", "", R"(<img src="file:///dev/zero">)",
             "Not shown: /dev/zero lies outside the help folder.", "Case page"},
            {"picture that is a symbolic link to /dev/zero", "img-zero-link.html", "",
             R"(<img src="figures/zero.png">)",
             "Not shown: figures/zero.png lies outside the help folder.", "Case page"},
            {"style sheet that is a symbolic link to /dev/zero", "css-zero-link.html",
             R"(<link rel="stylesheet" type="text/css" href="zero.css">)", "",
             "Not shown: zero.css lies outside the help folder.", "Case page"},
        };
        int failures = 0;
        for (const PageRow& row : rows) {
            const std::string differs = Check(row);
            if (!differs.empty()) {
                std::fprintf(stderr, "%s: %s\n", row.name, differs.c_str());
                ++failures;
            }
        }
        std::fflush(stderr);
        return failures;
    }

    QTemporaryDir base;
    QString outside;
    QString document;
    tolvane::testing::ScopedDesktopFakes fakes;
    QWidget owner;
    QtHelpViewer viewer{{QDir(base.path()).filePath(QStringLiteral("help"))}};
};

TEST_F(HelpConfinementTest, NothingOutsideTheFolderIsOpenedAndTheReaderIsToldWhatIsNotShown) {
    const PageRow rows[] = {
        {"style sheet by file URL", "css-file-url.html",
         R"(<link rel="stylesheet" type="text/css" href="file://OUT/outside.css">)", "",
         "Not shown: OUT/outside.css lies outside the help folder.", "Case page"},
        {"picture by file URL", "img-file-url.html", "", R"(<img src="file://OUT/x.png">)",
         "Not shown: OUT/x.png lies outside the help folder.", "Case page"},
        {"picture up and out of the folder", "img-relative.html", "",
         R"(<img src="../../outside/x.png">)", "Not shown: OUT/x.png lies outside the help folder.",
         "Case page"},
        {"background picture by file URL", "background.html",
         R"(<style>body { background-image: url("file://OUT/x.png"); }</style>)", "",
         "Not shown: OUT/x.png lies outside the help folder.", "Case page"},
        {"picture that is a symbolic link out", "img-link.html", "",
         R"(<img src="figures/link.png">)",
         "Not shown: figures/link.png lies outside the help folder.", "Case page"},
        {"style sheet that imports from outside", "css-import.html",
         R"(<link rel="stylesheet" type="text/css" href="imports.css">)", "",
         "Not shown: OUT/outside.css lies outside the help folder.", "Case page"},
        {"style element that imports from outside", "style-import.html",
         R"(<style>@import url("file://OUT/outside.css");</style>)", "",
         "Not shown: OUT/outside.css lies outside the help folder.", "Case page"},
        {"figure that refers to pictures outside", "svg-image.html", "",
         R"(<img src="figures/hostile.svg">)", "", "Case page"},
        {"picture that is a named pipe", "img-pipe.html", "", R"(<img src="figures/pipe.png">)",
         "Not shown: figures/pipe.png is not a regular file.", "Case page"},
        {"style sheet that is a named pipe", "css-pipe.html",
         R"(<link rel="stylesheet" type="text/css" href="pipe.css">)", "",
         "Not shown: pipe.css is not a regular file.", "Case page"},
        {"page that is a named pipe", "pipe.html", nullptr, "",
         "Not shown: pipe.html is not a regular file.", "This page cannot be shown"},
        {"picture over the size limit", "img-big.html", "", R"(<img src="figures/big.png">)",
         "Not shown: figures/big.png is larger than 4 MiB.", "Case page"},
        {"page over the size limit", "big.html", nullptr, "",
         "Not shown: big.html is larger than 4 MiB.", "This page cannot be shown"},
        {"page that is a symbolic link out", "outside.html", nullptr, "",
         "Not opened here, it is outside the help: outside.html", "Start"},
    };
    OpenWatch watch(outside);
    ASSERT_TRUE(watch.Ready());
    PipeProbe pipes({Doc("figures/pipe.png"), Doc("pipe.css"), Doc("pipe.html")});
    for (const PageRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Check(row), "");
        EXPECT_EQ(watch.Opened().join(u' ').toStdString(), "");
    }
    EXPECT_EQ(pipes.Opened().join(u' ').toStdString(), "");
}

TEST_F(HelpConfinementTest, AFigureShowsWithoutWhatItAsksForFromOutside) {
    OpenWatch watch(outside);
    ASSERT_TRUE(watch.Ready());
    const PageRow row{"figure", "figure.html", "", R"(<img src="figures/hostile.svg">)",
                      "",       "Case page"};
    EXPECT_EQ(Check(row), "");
    const QVariant picture = viewer.Window()->Browser()->document()->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("figures/hostile.svg")));
    ASSERT_EQ(picture.typeId(), QMetaType::QImage);
    const QImage image = picture.value<QImage>();
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::red));
    // Where the outside pictures were asked for, nothing is drawn.
    EXPECT_EQ(image.pixelColor(75, 25).alpha(), 0);
    EXPECT_EQ(image.pixelColor(75, 75).alpha(), 0);
    EXPECT_EQ(watch.Opened().join(u' ').toStdString(), "");
}

TEST_F(HelpConfinementTest, DevZeroIsNeverRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(DevZeroFailures()), ::testing::ExitedWithCode(0), "");
}

#else

TEST(HelpConfinementTest, NeedsLinux) { GTEST_SKIP() << "inotify and named pipes: Linux only"; }

#endif

}  // namespace
}  // namespace tolvane
