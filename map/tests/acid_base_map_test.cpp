// SPDX-License-Identifier: GPL-3.0-or-later
// The acid-base map: the picture, the words for the status point, and the
// window that shows the engine's working. The plane's geometry (mapping,
// views, lines and bands) is tested with the plane (plane/tests).
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "engine/diagnosis.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "help/context_help.h"
#include "map/acid_base_map_painter.h"
#include "map/acid_base_map_texts.h"
#include "map/acid_base_map_window.h"
#include "map/picture_painter.h"
#include "map/tests/colour_vision.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/testing/widget_testing.h"

namespace tolvane {
namespace {

using testing::Child;
using testing::TrialStatus;

constexpr double kEps = 1e-6;

void ExpectPoint(QPointF actual, QPointF expected, double tolerance = kEps) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

QImage Render(const MapScene& scene, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    AcidBaseMapPainter::Paint(painter, QSizeF(size), scene);
    return image;
}

TEST(AcidBaseMapPainter, ThePictureDrawsIsoplethsAndThePointWhereTheMappingPutsThem) {
    MapScene scene;
    scene.status = TrialStatus(80, 20);
    const QSize size(600, 560);
    const QImage image = Render(scene, size);
    const PlaneMapping map = AcidBaseMapPainter::MappingFor(scene, QSizeF(size));

    // The status point: its own colour at its centre.
    const QPoint point = ToQt(map.ToPixel(80, 20)).toPoint();
    const QColor centre = image.pixelColor(point);
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 60);

    // Along the dashed pH 7.40 line between pCO2 70 and 75 (no other line
    // there), most pixels are grey ink; the plot beside it is white.
    const double slope = 24.1 / HFromPH(7.4);
    int inked = 0;
    int samples = 0;
    for (double p = 70; p <= 75; p += 0.25, ++samples) {
        // The darkest pixel next to the exact point, which may fall between two.
        const QPoint at = ToQt(map.ToPixel(p, slope * p)).toPoint();
        QColor darkest(Qt::white);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (c.red() < darkest.red()) darkest = c;
            }
        if (darkest.red() < 200 && std::abs(darkest.red() - darkest.blue()) < 30) ++inked;
    }
    EXPECT_GT(inked, samples / 2);
    EXPECT_EQ(image.pixelColor(ToQt(map.ToPixel(72, slope * 72 + 4)).toPoint()), QColor(Qt::white));
}

// The picture marks both expected points, and an inconsistent status's
// point is hollow: it stands for no case.
TEST(AcidBaseMapPainter, MarksTheExpectedPointsAndLeavesAnInconsistentPointHollow) {
    const QSize size(600, 560);
    MapScene scene;
    scene.status = TrialStatus(25, 12);
    const PlaneMapping map = AcidBaseMapPainter::MappingFor(scene, QSizeF(size));
    const QImage image = Render(scene, size);
    for (const QPointF plane : {QPointF(25, 22.5), QPointF(40 - 1.2 * 12, 12)}) {
        // The left edge of the square mark is dark.
        const QPoint edge = (ToQt(map.ToPixel(FromQt(plane))) - QPointF(4, 0)).toPoint();
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, qGray(image.pixel(edge.x() + dx, edge.y())));
        EXPECT_LT(darkest, 120) << plane.x() << "/" << plane.y();
    }
    const QPoint point = ToQt(map.ToPixel(25, 12)).toPoint();
    EXPECT_GT(image.pixelColor(point).red(), 150);
    EXPECT_LT(image.pixelColor(point).green(), 60);
    scene.consistent = false;
    const QColor hollow = Render(scene, size).pixelColor(point);
    EXPECT_GT(hollow.green(), 200);
}

TEST(DescribeStatusPoint, SaysWhereThePointLiesAmongTheNearestLines) {
    const CompensationFactors d;
    const struct {
        BloodGasStatus status;
        const char* words;
    } rows[] = {
        {TrialStatus(60, 26),
         "pCO2 60 mmHg, [HCO3] 26 mmol/L, pH 7.25: on the acute respiratory acidosis line, "
         "5 mmol/L below the chronic one"},
        {TrialStatus(30, 12),
         "pCO2 30 mmHg, [HCO3] 12 mmol/L, pH 7.22: 4.4 mmHg right of the metabolic acidosis "
         "line"},
        {TrialStatus(20, 20),
         "pCO2 20 mmHg, [HCO3] 20 mmol/L, pH 7.62: on the acute respiratory alkalosis line, "
         "6 mmol/L above the chronic one"},
        {{7.4f, 40, 40, 24}, "pCO2 40 mmHg, [HCO3] 24 mmol/L, pH 7.4: at the normal point"},
        {TrialStatus(40, 25.5f),
         "pCO2 40 mmHg, [HCO3] 25.5 mmol/L, pH 7.42: 1.2 mmHg left of the metabolic alkalosis "
         "line, 1.5 mmol/L above the acute respiratory acidosis line, 1.5 mmol/L above the "
         "chronic one"},
        // The Input window can hold a pH that its other values do not give.
        {{7.14f, 72.44f, 30, 26},
         "pCO2 30 mmHg, [HCO3] 26 mmol/L, pH 7.14: inconsistent, the pH does not agree with "
         "pCO2 and [HCO3], which give pH 7.56; the point stands for pCO2 and [HCO3] only"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DescribeStatusPoint(row.status, d).toStdString(), row.words);
    }
}

// The working's last lines are the diagnosis, with lone line breaks.
std::string DiagnosisOfText(const QString& working) {
    const int at = working.indexOf(QStringLiteral("Diagnosis:\n"));
    return at < 0 ? std::string() : working.mid(at + 11).toStdString();
}

std::string Shown(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) ++i;  // CR LF shows as one line break
        shown += text[i];
    }
    return shown;
}

// The map window on its own, without the main window: the news it hears
// stands in for the commands.
class AcidBaseMapWindowTest : public ::testing::Test {
protected:
    AcidBaseMapWindowTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        map = ShowAcidBaseMap(&owner, QString());
    }
    ~AcidBaseMapWindowTest() override { delete map; }

    tolvane::testing::ScopedDesktopFakes fakes;
    QWidget owner;
    QPointer<AcidBaseMapWindow> map;
};

TEST_F(AcidBaseMapWindowTest, OneWindowOfItsOwnThatASecondRequestBringsBack) {
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Acid-Base Map"));
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->parentWidget(), nullptr);
    EXPECT_EQ(map->windowModality(), Qt::NonModal);
    // Names for assistive technology; the working is plain text to read.
    EXPECT_EQ(map->accessibleName(), QStringLiteral("Acid-Base Map"));
    EXPECT_EQ(Child<AcidBaseMapView>(*map, "mapView")->accessibleName(),
              QStringLiteral("Acid-base plane"));
    EXPECT_EQ(Child<QPlainTextEdit>(*map, "workingText")->accessibleName(),
              QStringLiteral("Working"));
    EXPECT_TRUE(Child<QPlainTextEdit>(*map, "workingText")->isReadOnly());
    EXPECT_EQ(ShowAcidBaseMap(&owner, QString()), map.data());
    EXPECT_EQ(ExistingAcidBaseMap(), map.data());
}

TEST_F(AcidBaseMapWindowTest, FollowsTheNewsOnceTheCommandHasFinished) {
    ShowStatus(TrialStatus(60, 26));
    // Nothing is redrawn inside the command that changed the status.
    EXPECT_FALSE(Child<AcidBaseMapView>(*map, "mapView")->Scene().status->pCO2 == 60.0f);
    QCoreApplication::processEvents();
    EXPECT_EQ(Child<AcidBaseMapView>(*map, "mapView")->Scene().status->pCO2, 60.0f);
    EXPECT_EQ(Child<QLabel>(*map, "pointText")->text(),
              DescribeStatusPoint(AppState.Status, AppState.Factors));
    EXPECT_EQ(Child<AcidBaseMapView>(*map, "mapView")->accessibleDescription(),
              Child<QLabel>(*map, "pointText")->text());

    CompensationFactors factors = AppState.Factors;
    factors.metac = 0.5f;
    ApplyFactors(factors);
    QCoreApplication::processEvents();
    EXPECT_EQ(Child<AcidBaseMapView>(*map, "mapView")->Scene().factors.metac, 0.5f);
}

TEST_F(AcidBaseMapWindowTest, TheWorkingShowsOnlyWithADiagnosis) {
    ShowStatus(TrialStatus(30, 12));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<QPlainTextEdit>(*map, "workingText")->toPlainText().isEmpty());

    const std::string diagnosis = InterpretStatus();
    ShowDiagnosis(diagnosis);
    QCoreApplication::processEvents();
    EXPECT_EQ(
        Child<QPlainTextEdit>(*map, "workingText")->toPlainText(),
        QString::fromStdString(WorkingText(WorkOutStatus(AppState.Status, AppState.Factors))));
    EXPECT_EQ(DiagnosisOfText(Child<QPlainTextEdit>(*map, "workingText")->toPlainText()),
              Shown(diagnosis));

    ShowDiagnosis({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<QPlainTextEdit>(*map, "workingText")->toPlainText().isEmpty());
    EXPECT_FALSE(map->Working().has_value());
}

TEST_F(AcidBaseMapWindowTest, NewCoefficientsAfterTheDiagnosisKeepItsWorkingAndSaySo) {
    AppState.Status = TrialStatus(60, 26);
    ShowDiagnosis(InterpretStatus());
    const QString before =
        QString::fromStdString(WorkingText(WorkOutStatus(AppState.Status, AppState.Factors)));
    CompensationFactors factors = AppState.Factors;
    factors.rescac = 0.1f;  // table OK: the label keeps the old diagnosis
    ApplyFactors(factors);
    QCoreApplication::processEvents();
    const QString shown = Child<QPlainTextEdit>(*map, "workingText")->toPlainText();
    EXPECT_TRUE(shown.startsWith(before));
    EXPECT_TRUE(shown.contains(QStringLiteral("The coefficients have changed")));
    EXPECT_EQ(Child<AcidBaseMapView>(*map, "mapView")->Scene().factors.rescac, 0.1f);
}

// The working on show is the one taken when the diagnosis was shown, even
// when the map opens only after the coefficients changed.
TEST_F(AcidBaseMapWindowTest, TheWorkingIsTakenWhenTheDiagnosisIsShownWithTheMapClosed) {
    delete map;
    ShowStatus(TrialStatus(60, 26));
    const std::string diagnosis = InterpretStatus();
    ShowDiagnosis(diagnosis);
    const QString decided =
        QString::fromStdString(WorkingText(WorkOutStatus(AppState.Status, AppState.Factors)));
    CompensationFactors factors = AppState.Factors;
    factors.rescac = 0.36f;
    ApplyFactors(factors);
    map = ShowAcidBaseMap(&owner, QString::fromStdString(diagnosis));
    const QString shown = Child<QPlainTextEdit>(*map, "workingText")->toPlainText();
    EXPECT_TRUE(shown.startsWith(decided)) << shown.toStdString();
    EXPECT_TRUE(
        shown.contains(QStringLiteral("The coefficients have changed since this diagnosis")));
}

// With the Input window open after Interpret the point moves; the working
// stays the one that decided, and says that the status has moved.
TEST_F(AcidBaseMapWindowTest, AStatusMovedSinceTheDiagnosisIsSaid) {
    ShowStatus(TrialStatus(60, 26));
    ShowDiagnosis(InterpretStatus());
    QCoreApplication::processEvents();
    const QString decided = Child<QPlainTextEdit>(*map, "workingText")->toPlainText();
    EXPECT_FALSE(decided.contains(QStringLiteral("The status has changed")));
    ShowStatus(TrialStatus(64, 26));
    QCoreApplication::processEvents();
    const QString shown = Child<QPlainTextEdit>(*map, "workingText")->toPlainText();
    EXPECT_TRUE(shown.startsWith(decided));
    EXPECT_TRUE(shown.contains(QStringLiteral("The status has changed since this diagnosis")));
    EXPECT_EQ(Child<AcidBaseMapView>(*map, "mapView")->Scene().status->pCO2, 64.0f);
}

// An inconsistent status is said to be one, and drawn as one.
TEST_F(AcidBaseMapWindowTest, AnInconsistentStatusIsSaidToBeInconsistent) {
    ShowStatus({7.14f, 72.44f, 30, 26});
    QCoreApplication::processEvents();
    EXPECT_FALSE(Child<AcidBaseMapView>(*map, "mapView")->Scene().consistent);
    EXPECT_TRUE(Child<QLabel>(*map, "pointText")->text().contains(QStringLiteral("inconsistent")));
    ShowStatus(TrialStatus(30, 26));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<AcidBaseMapView>(*map, "mapView")->Scene().consistent);
}

TEST_F(AcidBaseMapWindowTest, CopiesAndSavesItsPictureAtTheViewsSize) {
    AppState.Status = TrialStatus(60, 26);
    map->RefreshNow();
    map->resize(640, 900);
    auto* view = Child<AcidBaseMapView>(*map, "mapView");
    view->CopyPicture();
    EXPECT_EQ(fakes.clipboard.picture.size(), view->size() * view->devicePixelRatioF());
    EXPECT_TRUE(fakes.clipboard.pictureSvg.contains("<svg"));

    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("case.png"));
    const QString svg = folder.filePath(QStringLiteral("case.svg"));
    fakes.fileDialog.answers = {png.toStdString(), svg.toStdString(), ""};
    view->SavePictureAs();
    view->SavePictureAs();
    view->SavePictureAs();  // cancelled
    ASSERT_EQ(fakes.fileDialog.calls.size(), 3u);
    EXPECT_EQ(fakes.fileDialog.calls[0].filter, "*.png *.svg");
    EXPECT_TRUE(fakes.fileDialog.calls[0].save);  // the dialog whose button says "Save"
    EXPECT_EQ(QImage(png).size(), view->size());
    QFile saved(svg);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray data = saved.readAll();
    EXPECT_TRUE(data.contains(QStringLiteral("width=\"%1\"").arg(view->width()).toUtf8()));
    EXPECT_TRUE(data.contains("[HCO3] against pCO2"));
    EXPECT_TRUE(fakes.messages.log.empty());
    // Nothing is left beside the pictures.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// Print (Ctrl+P, and in the plane's menu) sends the picture on show to the
// printer; a printer's failure is told in a "Print" box, as for the report.
TEST_F(AcidBaseMapWindowTest, PrintsItsPictureAndTellsAFailure) {
    AppState.Status = TrialStatus(60, 26);
    map->RefreshNow();
    auto* view = Child<AcidBaseMapView>(*map, "mapView");
    auto* print = map->findChild<QAction*>(QStringLiteral("printPictureAction"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    print->trigger();
    ASSERT_EQ(fakes.printer.pictures.size(), 1u);
    EXPECT_EQ(fakes.printer.pictures[0], view->SvgPicture().toStdString());
    EXPECT_TRUE(fakes.messages.log.empty());

    fakes.printer.failNextJob = true;
    print->trigger();
    EXPECT_EQ(fakes.printer.pictures.size(), 1u);
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].title, "Print");
    EXPECT_EQ(fakes.messages.log[0].text, "The printer reported an error");
}

// Every name that cannot take a picture is refused with its reason, at once
// and without writing anything: a named pipe with no reader would otherwise
// hold the whole program.
TEST_F(AcidBaseMapWindowTest, ANameThatCannotTakeAPictureIsRefusedWithItsReason) {
    QTemporaryDir folder;
    const std::string pipePng = folder.filePath(QStringLiteral("pipe.png")).toStdString();
    const std::string pipeSvg = folder.filePath(QStringLiteral("pipe.svg")).toStdString();
    testing::NamedPipe png(pipePng, testing::NamedPipe::NoReader);
    testing::NamedPipe svg(pipeSvg, testing::NamedPipe::ReaderWaiting);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.png")));
    const struct {
        const char* name;
        std::string file;
        std::string message;
    } rows[] = {
        {"pipe without a reader", pipePng, "\"" + pipePng + "\" is a named pipe, not a file."},
        {"pipe with a reader", pipeSvg, "\"" + pipeSvg + "\" is a named pipe, not a file."},
        {"folder", folder.filePath(QStringLiteral("folder.png")).toStdString(),
         "\"" + folder.filePath(QStringLiteral("folder.png")).toStdString() +
             "\" is a folder, not a file."},
        {"no such folder", folder.filePath(QStringLiteral("missing/case.png")).toStdString(),
         "Cannot write \"" + folder.filePath(QStringLiteral("missing/case.png")).toStdString() +
             "\". Cannot open"},
        {"other kind", folder.filePath(QStringLiteral("case.jpg")).toStdString(),
         "A picture is saved as PNG or SVG: end the file name in .png or .svg."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fakes.messages.log.clear();
        fakes.fileDialog.answers = {row.file};
        Child<AcidBaseMapView>(*map, "mapView")->SavePictureAs();
        ASSERT_EQ(fakes.messages.log.size(), 1u);
        EXPECT_EQ(fakes.messages.log[0].kind, testing::MessageRecord::Information);
        EXPECT_EQ(fakes.messages.log[0].text.substr(0, row.message.size()), row.message);
        EXPECT_EQ(fakes.messages.log[0].title, "Save Picture As");
    }
    // Refused without waiting on the pipes, and nothing went into them.
    EXPECT_FALSE(png.Rescued());
    EXPECT_EQ(svg.BytesRead(), 0u);
}

// An existing picture is replaced only when the user says so, and whole.
TEST_F(AcidBaseMapWindowTest, AnExistingFileIsReplacedOnlyAfterAYes) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("slide.svg"));
    {
        QFile earlier(name);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    const auto contents = [&] {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    fakes.fileDialog.answers = {name.toStdString(), name.toStdString()};
    fakes.messages.answers = {false, true};
    Child<AcidBaseMapView>(*map, "mapView")->SavePictureAs();
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, testing::MessageRecord::YesNo);
    EXPECT_EQ(fakes.messages.log[0].text,
              "\"" + name.toStdString() + "\" already exists. Replace it?");
    EXPECT_EQ(contents(), QByteArray("earlier"));

    Child<AcidBaseMapView>(*map, "mapView")->SavePictureAs();
    EXPECT_EQ(fakes.messages.log.size(), 2u);
    EXPECT_TRUE(contents().startsWith("<?xml"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("slide.svg")});
}

// A write-protected picture is replaced only after a question that says so.
TEST_F(AcidBaseMapWindowTest, AWriteProtectedFileIsReplacedOnlyAfterAQuestionThatSaysSo) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("slide.svg"));
    {
        QFile earlier(name);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    fakes.fileDialog.answers = {name.toStdString()};
    fakes.messages.answers = {true};
    Child<AcidBaseMapView>(*map, "mapView")->SavePictureAs();
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].text,
              "\"" + name.toStdString() + "\" already exists and is write-protected. Replace it?");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml"));
    const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(name) & modeBits, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
}

// A write that fails on the way (a file size limit stands in for a full
// disk) leaves the earlier file as it was, no half file beside it, and
// says why.
TEST_F(AcidBaseMapWindowTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("slide.svg"));
    {
        QFile earlier(name);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    fakes.fileDialog.answers = {name.toStdString()};
    fakes.messages.answers = {true};  // replace it
    {
        // Writes past 4 kB fail with EFBIG instead of raising SIGXFSZ.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &before), 0);
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit saved = limit;
        limit.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        Child<AcidBaseMapView>(*map, "mapView")->SavePictureAs();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::sigaction(SIGXFSZ, &before, nullptr);
    }
    ASSERT_EQ(fakes.messages.log.size(), 2u);  // the question, then the failure
    EXPECT_EQ(fakes.messages.log[1].text.rfind(
                  "Cannot write \"" + name.toStdString() + "\", which is left as it was. ", 0),
              0u)
        << fakes.messages.log[1].text;
    EXPECT_NE(fakes.messages.log[1].text.find("File too large"), std::string::npos)
        << fakes.messages.log[1].text;
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("slide.svg")});
}

// The saved SVG keeps the bands inside the plot, as the screen does: no
// colour above the frame or right of it where a band runs off the view.
TEST_F(AcidBaseMapWindowTest, TheSavedSvgIsCutToThePlotAsTheScreenIs) {
    map->resize(640, 900);
    AppState.Status = TrialStatus(120, 40);  // the 150 x 50 view
    map->RefreshNow();
    auto* view = Child<AcidBaseMapView>(*map, "mapView");
    ASSERT_EQ(view->Mapping().Across(), (plane::Range{0, 150}));
    ASSERT_EQ(view->Mapping().Up(), (plane::Range{0, 50}));
    QSvgRenderer svg(view->SvgPicture());
    ASSERT_TRUE(svg.isValid());
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(view->size())));
    painter.end();
    const QRect plot = ToQt(view->Mapping().Plot()).toAlignedRect();
    int coloured = 0;
    for (int y = 0; y < plot.top() - 1; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The title and the pH labels are grey or black.
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) >
                6)
                ++coloured;
        }
    EXPECT_EQ(coloured, 0);
}

// One window size gives one picture size, whether or not the point's
// description wraps.
TEST_F(AcidBaseMapWindowTest, OneWindowSizeGivesOnePictureSize) {
    map->resize(420, 760);
    QCoreApplication::processEvents();
    const auto pictureSize = [&](const BloodGasStatus& status) {
        AppState.Status = status;
        map->RefreshNow();
        QCoreApplication::processEvents();
        Child<AcidBaseMapView>(*map, "mapView")->CopyPicture();
        return fakes.clipboard.picture.size();
    };
    const QSize atNormal = pictureSize(TrialStatus(40, 24));  // one short line
    const QSize wrapped = pictureSize(TrialStatus(60, 26));   // two lines at this width
    EXPECT_GT(Child<QLabel>(*map, "pointText")->text().size(), 80);
    EXPECT_EQ(wrapped, atNormal);
}

TEST_F(AcidBaseMapWindowTest, GoesWithItsOwner) {
    auto* owner2 = new QWidget;
    delete map;
    map = ShowAcidBaseMap(owner2, QString());
    ASSERT_FALSE(map.isNull());
    delete owner2;
    EXPECT_TRUE(map.isNull());
    EXPECT_EQ(ExistingAcidBaseMap(), nullptr);
}

TEST_F(AcidBaseMapWindowTest, F1OpensItsHelpPage) {
    QAction* help = map->findChild<QAction*>(QString::fromLatin1(kContextHelpActionName));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    help->trigger();
    ASSERT_EQ(fakes.help.calls.size(), 1u);
    EXPECT_EQ(fakes.help.calls[0].owner, map.data());
    EXPECT_EQ(fakes.help.calls[0].topic, kAcidBaseMapHelpTopic);
}

// The map's keys, each bound to its action for the whole window. Close is
// the desktop's own close key (Ctrl+W on Linux desktops, Ctrl+F4 on Windows
// and on the offscreen test platform) and Esc.
TEST_F(AcidBaseMapWindowTest, ItsKeysAreBoundToTheirActions) {
    const struct {
        const char* action;
        QKeySequence key;
    } rows[] = {
        {"copyPictureAction", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"savePictureAction", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mapCloseAction", QKeySequence::keyBindings(QKeySequence::Close).value(0)},
        {"mapCloseAction", QKeySequence(Qt::Key_Escape)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        QAction* action = map->findChild<QAction*>(QString::fromLatin1(row.action));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(row.key));
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
    testing::ShowActive(*map);
    ASSERT_TRUE(map->isVisible());
    // Esc closes the map, as the close key does.
    Child<AcidBaseMapView>(*map, "mapView")->setFocus();
    testing::PressKey(Child<AcidBaseMapView>(*map, "mapView"), Qt::Key_Escape);
    EXPECT_TRUE(map.isNull() || !map->isVisible());
}

// Inside the working, Select All and Copy take its text; the picture stays
// off the clipboard.
TEST_F(AcidBaseMapWindowTest, CtrlAAndCtrlCInTheWorkingCopyItsText) {
    ShowStatus(TrialStatus(60, 26));
    ShowDiagnosis(InterpretStatus());
    QCoreApplication::processEvents();
    testing::ShowActive(*map);
    auto* working = Child<QPlainTextEdit>(*map, "workingText");
    working->setFocus();
    QGuiApplication::clipboard()->clear();
    testing::PressKey(working, Qt::Key_A, Qt::ControlModifier);
    testing::PressKey(working, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(fakes.clipboard.picture.isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), working->toPlainText());
}

// The plane shows that it has the keyboard focus.
TEST_F(AcidBaseMapWindowTest, ThePlaneShowsAFocusMark) {
    testing::ShowActive(*map);
    auto* view = Child<AcidBaseMapView>(*map, "mapView");
    const auto corner = [&] {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        view->render(&image);
        return image.pixelColor(view->width() / 2, 0);
    };
    view->clearFocus();
    const QColor without = corner();
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_NE(corner(), without);
}

// Every stop of Tab is named for assistive technology.
TEST_F(AcidBaseMapWindowTest, EveryTabStopIsNamed) {
    const std::vector<std::string> order =
        testing::KeyboardOrder(Child<AcidBaseMapView>(*map, "mapView"));
    EXPECT_GE(order.size(), 4u);
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        auto* widget = map->findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    }
}

// The plane is a picture to assistive technology, described by the point,
// its nearest line and the diagnosis on show.
TEST_F(AcidBaseMapWindowTest, ThePlaneIsAnImageDescribedByItsPointAndDiagnosis) {
    ShowStatus(TrialStatus(60, 26));
    const std::string diagnosis = InterpretStatus();
    ShowDiagnosis(diagnosis);
    QCoreApplication::processEvents();
    QAccessibleInterface* plane =
        QAccessible::queryAccessibleInterface(Child<AcidBaseMapView>(*map, "mapView"));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->role(), QAccessible::Graphic);
    const QString description = plane->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(DescribeStatusPoint(AppState.Status, AppState.Factors)));
    EXPECT_TRUE(description.contains(QStringLiteral("on the acute respiratory acidosis line")));
    EXPECT_TRUE(
        description.contains(QStringLiteral(". Diagnosis: (I) Acute primary respiratory "
                                            "acidosis; (II) Chronic primary respiratory "
                                            "acidosis; Mixed with metabolic acidosis")))
        << description.toStdString();
}

// Line identity rests not on colour alone, and the colours stay apart for
// viewers with protanopia or deuteranopia: every pair of the six differs by
// at least 15 (CIE76) in each vision.
TEST(AcidBaseMapPainter, ThePaletteStaysApartUnderRedGreenColourDeficiency) {
    using testing::Vision;
    for (const Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
        double least = 1e9;
        for (std::size_t i = 0; i < kCompensationRules.size(); ++i)
            for (std::size_t j = i + 1; j < kCompensationRules.size(); ++j)
                least = std::min(
                    least, testing::SeenDifference(RuleColour(kCompensationRules[i]),
                                                   RuleColour(kCompensationRules[j]), vision));
        EXPECT_GE(least, 15.0) << "vision " << static_cast<int>(vision);
    }
    // Acute and chronic told apart by dash as well.
    EXPECT_TRUE(IsDashed(CompensationRule::AcuteRespiratoryAcidosis));
    EXPECT_TRUE(IsDashed(CompensationRule::AcuteRespiratoryAlkalosis));
    EXPECT_FALSE(IsDashed(CompensationRule::ChronicRespiratoryAcidosis));
    EXPECT_FALSE(IsDashed(CompensationRule::ChronicRespiratoryAlkalosis));
}

// Each line is named where it leaves the view; with all coefficients 2.00
// the acute and chronic lines coincide, and both stay in sight: the dashed
// acute line shows the chronic one's colour between its dashes.
TEST(AcidBaseMapPainter, CoincidingLinesStayVisible) {
    const QSize size(600, 560);
    MapScene scene;
    scene.factors = {2, 2, 2, 2, 2, 2};
    const PlaneMapping map = AcidBaseMapPainter::MappingFor(scene, QSizeF(size));
    const QImage image = Render(scene, size);
    // Along the acidosis pair at pCO2 44 to 48: HCO3 = 24 + 2 x (pCO2 - 40).
    int acute = 0;
    int chronic = 0;
    const QColor a = RuleColour(CompensationRule::AcuteRespiratoryAcidosis);
    const QColor c = RuleColour(CompensationRule::ChronicRespiratoryAcidosis);
    for (double pCO2 = 44; pCO2 <= 48; pCO2 += 0.1) {
        const QColor seen =
            image.pixelColor(ToQt(map.ToPixel(pCO2, 24 + 2 * (pCO2 - 40))).toPoint());
        if (testing::SeenDifference(seen, a, testing::Vision::Normal) < 12) ++acute;
        if (testing::SeenDifference(seen, c, testing::Vision::Normal) < 12) ++chronic;
    }
    EXPECT_GT(acute, 3);
    EXPECT_GT(chronic, 3);
}

// The picture's text grows with the picture, up to three times.
TEST(AcidBaseMapPainter, TextGrowsWithThePicture) {
    const struct {
        QSizeF size;
        double scale;
    } rows[] = {
        {{600, 560}, 1.0},          {{400, 300}, 1.0},   {{1200, 880}, 2.0},
        {{1900, 560}, 560.0 / 440}, {{4000, 4000}, 3.0},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(AcidBaseMapPainter::TextScale(row.size), row.scale)
            << row.size.width() << " x " << row.size.height();
    }
    // And the plot keeps its room for the larger axes: its left edge moves in.
    EXPECT_GT(AcidBaseMapPainter::PlotRect({1200, 880}).left(),
              AcidBaseMapPainter::PlotRect({600, 560}).left());
}

// The zoom near the normal point shows the part where the bands meet, while
// the status lies there; a status outside it gets the whole view.
TEST(AcidBaseMapPainter, TheZoomShowsTheNormalPointsSurroundings) {
    MapScene scene;
    scene.zoomed = true;
    scene.status = TrialStatus(42, 23);
    EXPECT_EQ(AcidBaseMapPainter::ViewOf(scene), ZoomView());
    const PlaneMapping map = AcidBaseMapPainter::MappingFor(scene, QSizeF(600, 560));
    ExpectPoint(ToQt(map.ToPlane(map.ToPixel(40, 24))), QPointF(40, 24));
    EXPECT_NEAR(map.ToPixel(25, 16).x, map.Plot().left, 1e-9);
    EXPECT_NEAR(map.ToPixel(25, 16).y, map.Plot().Bottom(), 1e-9);
    scene.status = TrialStatus(70, 30);
    EXPECT_EQ(AcidBaseMapPainter::ViewOf(scene), (PlaneView{100, 50}));
}

// The window can be resized and maximised, and its texts grow with it, so
// that a maximised map reads from the back of a lecture hall.
TEST_F(AcidBaseMapWindowTest, ResizableAndItsTextsGrowWithIt) {
    EXPECT_NE(map->minimumSize(), map->maximumSize());
    EXPECT_TRUE(map->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* working = Child<QPlainTextEdit>(*map, "workingText");
    auto* point = Child<QLabel>(*map, "pointText");
    map->resize(640, 760);
    QCoreApplication::processEvents();
    const double small = working->font().pointSizeF();
    const int pointHeight = point->height();
    map->resize(1920, 1520);
    QCoreApplication::processEvents();
    EXPECT_GT(working->font().pointSizeF(), 1.5 * small);
    EXPECT_GT(point->height(), pointHeight);  // still room for three lines
    EXPECT_GT(
        AcidBaseMapPainter::TextScale(QSizeF(Child<AcidBaseMapView>(*map, "mapView")->size())),
        1.5);
}

// With the trail on, the earlier cases stay on the map, the last eight at most;
// it is off by default.
TEST_F(AcidBaseMapWindowTest, TheTrailKeepsTheLastCasesWhenTicked) {
    auto* trail = Child<QCheckBox>(*map, "trailCheck");
    EXPECT_FALSE(trail->isChecked());
    ShowStatus(TrialStatus(30, 14));
    map->RefreshNow();
    ShowStatus(TrialStatus(48, 34));
    map->RefreshNow();
    EXPECT_TRUE(Child<AcidBaseMapView>(*map, "mapView")->Scene().trail.empty());
    trail->click();
    for (int pCO2 = 20; pCO2 <= 80; pCO2 += 5) {
        ShowStatus(TrialStatus(static_cast<float>(pCO2), 24));
        map->RefreshNow();
    }
    const std::vector<QPointF>& shown = Child<AcidBaseMapView>(*map, "mapView")->Scene().trail;
    ASSERT_EQ(shown.size(), AcidBaseMapWindow::kTrailLength);
    ExpectPoint(shown.back(), QPointF(75, 24));
    ExpectPoint(shown.front(), QPointF(40, 24));
    trail->click();
    EXPECT_TRUE(Child<AcidBaseMapView>(*map, "mapView")->Scene().trail.empty());
}

// The map fits the screen it opens on and leaves the main window in view.
TEST(AcidBaseMapPlace, FitsTheScreenBesideTheMainWindow) {
    const QRect main(35, 47, 575, 390);  // the main window's frame where it opens
    const QRect toolbar(39, 78, 567, 36);
    AcidBaseMapWindow window;
    const QSize smallest = window.minimumSizeHint();
    const struct {
        const char* name;
        QRect available;
    } rows[] = {
        {"1024 x 768", QRect(0, 0, 1024, 768 - 32)},
        {"1366 x 768", QRect(0, 0, 1366, 768 - 32)},
        {"1280 x 1024", QRect(0, 0, 1280, 1024 - 32)},
        {"2560 x 1600 at 2x", QRect(0, 0, 1280, 800 - 16)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect place = AcidBaseMapPlace(main, row.available, toolbar);
        EXPECT_TRUE(row.available.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        EXPECT_FALSE(place.intersects(toolbar));
        EXPECT_FALSE(place.intersects(main));
        EXPECT_GE(place.width(), std::max(380, smallest.width()));
        EXPECT_GE(place.height(), std::max(480, smallest.height()));
    }
}

}  // namespace
}  // namespace tolvane
