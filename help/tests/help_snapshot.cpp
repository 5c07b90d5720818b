// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the help viewer offscreen, one PNG per page, to check the look.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include "help/help_viewer_window.h"
#include "platform/qt/winhelp.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    tolvane::QtHelpViewer viewer({QStringLiteral(TOLVANE_BUILT_HELP_DIR)});
    viewer.ShowContents(nullptr, tolvane::kHelpFile);
    tolvane::HelpViewerWindow* window = viewer.Window();
    window->resize(1000, 720);
    QStringList pages;
    for (QTreeWidgetItemIterator it(window->ContentsList()); *it; ++it) {
        const QString target = (*it)->data(0, Qt::UserRole).toString();
        if (!target.contains(QLatin1Char('#'))) pages << target;
    }
    for (const QString& page : pages) {
        window->Browser()->setSource(window->Document()->UrlOf(page));
        QApplication::processEvents();
        window->grab().save(QDir(out).filePath(
            QString(page).replace(QLatin1String(".html"), QLatin1String(".png"))));
        // A second picture further down each page.
        window->Browser()->verticalScrollBar()->setValue(
            window->Browser()->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        window->grab().save(QDir(out).filePath(
            QString(page).replace(QLatin1String(".html"), QLatin1String("-mid.png"))));
    }
    window->Browser()->setSource(
        window->Document()->UrlOf(QStringLiteral("compensation.html#plane")));
    QApplication::processEvents();
    window->grab().save(QDir(out).filePath(QStringLiteral("plane.png")));
    viewer.ShowTopic(nullptr, tolvane::kHelpFile, 16);
    window->ShowFindBar();
    window->FindText()->setText(QStringLiteral("gauge"));
    window->FindNext(false);
    QApplication::processEvents();
    window->grab().save(QDir(out).filePath(QStringLiteral("topic16-find.png")));
    tolvane::QtHelpViewer missing({out + QStringLiteral("/nowhere")});
    missing.ShowTopic(nullptr, tolvane::kHelpFile, 1);
    QApplication::processEvents();
    missing.Window()->grab().save(QDir(out).filePath(QStringLiteral("missing.png")));
    return 0;
}
