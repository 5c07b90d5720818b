// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_page_commands.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "help/help_browser.h"
#include "platform/printer.h"
#include "platform/qt/print_job.h"
#include "platform/widgets/window_actions.h"

namespace tolvane {
namespace {

// Signs of the pages that Latin-1 lacks, as a printed page can show them.
QString InLatin1(QString line) {
    static const std::pair<char16_t, const char*> kSpelt[] = {
        {0x2212, "-"},     {0x2013, "-"},    {0x2014, "--"},    {0x2264, "<="},    {0x2265, ">="},
        {0x2260, "!="},    {0x2248, "~"},    {0x2192, "->"},    {0x2190, "<-"},    {0x2191, "^"},
        {0x2193, "v"},     {0x21D2, "=>"},   {0x2018, "'"},     {0x2019, "'"},     {0x201C, "\""},
        {0x201D, "\""},    {0x2026, "..."},  {0x2022, "*"},     {0x2028, " "},     {0x2029, " "},
        {0x03B1, "alpha"}, {0x03B2, "beta"}, {0x0394, "Delta"}, {0x03B4, "delta"},
    };
    for (const auto& [sign, spelt] : kSpelt) line.replace(QChar(sign), QString::fromLatin1(spelt));
    return line;
}

}  // namespace

double NextHelpZoom(double zoom, int steps) {
    const auto first = std::begin(kHelpZoomSteps);
    const auto last = std::end(kHelpZoomSteps);
    // The step nearest the zoom, then as many steps on as asked.
    const auto nearest = std::min_element(first, last, [zoom](double a, double b) {
        return std::abs(a - zoom) < std::abs(b - zoom);
    });
    const auto index = std::clamp<std::ptrdiff_t>(std::distance(first, nearest) + steps, 0,
                                                  std::distance(first, last) - 1);
    return *(first + index);
}

QStringList HelpPageLines(const QString& plainText, int width) {
    QStringList lines;
    for (const QString& paragraph : plainText.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : InLatin1(paragraph).simplified().split(QLatin1Char(' '))) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;  // an empty paragraph stays an empty line
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void PrintHelpPage(const HelpBrowser& page) {
    RunPrintJob([&page](Printer& printer) {
        for (const QString& line : HelpPageLines(page.toPlainText())) {
            printer.Print(line.toLatin1().toStdString());
            printer.NewLine();
        }
        printer.EndDoc();
    });
}

void AddHelpPageCommands(QWidget* window, QToolBar* toolBar, HelpBrowser* page,
                         std::function<void(const QString&)> tell) {
    const auto zoomBy = [page, tell](int steps) {
        page->SetZoom(steps == 0 ? 1.0 : NextHelpZoom(page->Zoom(), steps));
        tell(QStringLiteral("Text at %1 % (Ctrl+0: its usual size)")
                 .arg(std::lround(page->Zoom() * 100)));
    };
    const struct {
        const char* name;
        const char* text;
        QList<QKeySequence> keys;
        int steps;
    } zooms[] = {
        {"helpZoomInAction",
         "Zoom In",
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         1},
        {"helpZoomOutAction", "Zoom Out", {QKeySequence(QKeySequence::ZoomOut)}, -1},
        {"helpZoomResetAction", "Usual Size", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0},
    };
    for (const auto& zoom : zooms) {
        AddWindowAction(window, zoom.name, QString::fromLatin1(zoom.text), zoom.keys,
                        [zoomBy, steps = zoom.steps] { zoomBy(steps); });
    }
    toolBar->addSeparator();
    QAction* print = AddWindowAction(window, "helpPrintAction", QStringLiteral("Print"),
                                     {QKeySequence::Print}, [page] { PrintHelpPage(*page); });
    print->setToolTip(QStringLiteral("Print this page (Ctrl+P)"));
    toolBar->addAction(print);
}

}  // namespace tolvane
