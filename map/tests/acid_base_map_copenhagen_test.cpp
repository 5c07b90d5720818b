// SPDX-License-Identifier: GPL-3.0-or-later
// The map window's Copenhagen side: the reading under the program's
// working, the switch to the SBE view by mouse and key, its pictures, the
// slopes that the map follows, and the button to their window.
#include <string>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include "engine/copenhagen_text.h"
#include "engine/diagnosis.h"
#include "engine/testing/trial_status.h"
#include "engine/working.h"
#include "map/acid_base_map_window.h"
#include "map/copenhagen_coefficients_window.h"
#include "map/picture_painter.h"
#include "map/sbe_map_painter.h"
#include "map/sbe_map_texts.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

QString Joined(const std::vector<std::string>& lines) {
    QStringList joined;
    for (const std::string& line : lines) joined << QString::fromStdString(line);
    return joined.join(QLatin1Char('\n'));
}

class AcidBaseMapCopenhagenTest : public ::testing::Test {
protected:
    AcidBaseMapCopenhagenTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        AppState.Copenhagen = {};
        map = ShowAcidBaseMap(&owner, QString());
    }
    ~AcidBaseMapCopenhagenTest() override {
        delete map;
        AppState.Copenhagen = {};
    }

    AcidBaseMapView* View() { return testing::Child<AcidBaseMapView>(*map, "mapView"); }
    QString CopenhagenText() {
        return testing::Child<QPlainTextEdit>(*map, "copenhagenText")->toPlainText();
    }
    void Interpret(const BloodGasStatus& status) {
        ShowStatus(status);
        ShowDiagnosis(InterpretStatus(AppState.Status, AppState.Factors, AppState.CRLF));
        QCoreApplication::processEvents();
    }

    tolvane::testing::ScopedDesktopFakes fakes;
    QWidget owner;
    QPointer<AcidBaseMapWindow> map;
};

TEST_F(AcidBaseMapCopenhagenTest, TheReadingShowsUnderTheWorkingWithTheDiagnosis) {
    ShowStatus(TrialStatus(60, 26));
    QCoreApplication::processEvents();
    EXPECT_TRUE(CopenhagenText().isEmpty());  // no diagnosis, no reading

    // 25/12: the two schools part here, so the last line says where.
    const struct {
        const char* name;
        BloodGasStatus status;
    } rows[] = {{"respiratory acidosis", TrialStatus(60, 26)},
                {"metabolic acidosis", TrialStatus(25, 12)},
                {"normal", {7.4f, 40, 40, 24}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Interpret(row.status);
        const StatusWorking working = WorkOutStatus(AppState.Status, AppState.Factors);
        const CopenhagenReading reading = ReadCopenhagen(AppState.Status, AppState.Copenhagen);
        EXPECT_EQ(CopenhagenText(), Joined(CopenhagenLines(reading, working)));
        EXPECT_TRUE(CopenhagenText().startsWith(QStringLiteral("Copenhagen reading\n")));
        EXPECT_TRUE(CopenhagenText().endsWith(
            QString::fromStdString(CopenhagenAgreementText(reading, working))));
    }
    ShowDiagnosis({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(CopenhagenText().isEmpty());
}

TEST_F(AcidBaseMapCopenhagenTest, NewSlopesRedrawTheSbeViewAndReadTheSameCaseAgain) {
    Interpret(TrialStatus(60, 26));
    const QString before = CopenhagenText();
    CopenhagenCoefficients slopes;
    slopes.chronicRespiratory = 0.1;  // expected SBE 2 at pCO2 60
    ApplyCopenhagen(slopes);
    QCoreApplication::processEvents();
    EXPECT_EQ(View()->SbeSceneShown().coefficients, slopes);
    EXPECT_NE(CopenhagenText(), before);
    EXPECT_EQ(CopenhagenText(),
              Joined(CopenhagenLines(ReadCopenhagen(AppState.Status, slopes),
                                     WorkOutStatus(AppState.Status, AppState.Factors))));
}

TEST_F(AcidBaseMapCopenhagenTest, TheSwitchShowsTheSbeViewByMouseAndByKey) {
    ShowStatus(TrialStatus(25, 12));
    QCoreApplication::processEvents();
    map->resize(640, 900);
    auto* check = testing::Child<QCheckBox>(*map, "sbeViewCheck");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(View()->Plane(), MapPlane::Bicarbonate);
    const QImage bicarbonate = View()->Picture(1);

    check->click();
    EXPECT_EQ(View()->Plane(), MapPlane::BaseExcess);
    const QString words = DescribeSbePoint(AppState.Status, AppState.Copenhagen);
    EXPECT_EQ(testing::Child<QLabel>(*map, "pointText")->text(), words);
    EXPECT_EQ(View()->accessibleDescription(), words);
    EXPECT_TRUE(words.contains(QStringLiteral("SBE")));
    // The picture is the base-excess painter's, at the view's size.
    const QImage sbe = View()->Picture(1);
    QImage expected(View()->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        SbeMapPainter::Paint(painter, QSizeF(View()->size()), View()->SbeSceneShown());
    }
    EXPECT_EQ(sbe, expected);
    EXPECT_NE(sbe, bicarbonate);

    // Ctrl+B, the window's key for the view, switches back and forth, the
    // check box with it.
    testing::ShowActive(*map);
    testing::PressKey(map.data(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(View()->Plane(), MapPlane::Bicarbonate);
    EXPECT_FALSE(check->isChecked());
    testing::PressKey(map.data(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(View()->Plane(), MapPlane::BaseExcess);
    EXPECT_TRUE(check->isChecked());
}

// While the Input window is open the pH may not agree with pCO2 and
// [HCO3]; the SBE of that pH is of no real case, and the view says so.
TEST_F(AcidBaseMapCopenhagenTest, AnInconsistentStatusIsSaidToBeOneInTheSbeView) {
    ShowStatus({7.14f, 72.44f, 30, 26});  // 30/26 gives pH 7.54
    QCoreApplication::processEvents();
    testing::Child<QCheckBox>(*map, "sbeViewCheck")->click();
    EXPECT_FALSE(View()->SbeSceneShown().consistent);
    const QString words = testing::Child<QLabel>(*map, "pointText")->text();
    EXPECT_TRUE(words.contains(QStringLiteral(": inconsistent, the pH does not agree")))
        << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("Copenhagen primary")));
    // The point is hollow: paper, not the point's colour, at its centre.
    const QImage picture = View()->Picture(1);
    const plane::PlaneMapping mapping =
        SbeMapPainter::MappingFor(View()->SbeSceneShown(), View()->size());
    const QPointF at =
        ToQt(mapping.ToPixel(FromQt(*SbeMapPainter::PointOf(View()->SbeSceneShown()))));
    EXPECT_EQ(picture.pixelColor(at.toPoint()), QColor(Qt::white));

    ShowStatus(TrialStatus(60, 26));
    QCoreApplication::processEvents();
    EXPECT_TRUE(View()->SbeSceneShown().consistent);
    EXPECT_NE(View()->Picture(1).pixelColor(
                  ToQt(SbeMapPainter::MappingFor(View()->SbeSceneShown(), View()->size())
                           .ToPixel(FromQt(*SbeMapPainter::PointOf(View()->SbeSceneShown()))))
                      .toPoint()),
              QColor(Qt::white));
    EXPECT_TRUE(testing::Child<QLabel>(*map, "pointText")
                    ->text()
                    .contains(QStringLiteral("Copenhagen primary respiratory acidosis")));
}

TEST_F(AcidBaseMapCopenhagenTest, CopyAndSaveTakeThePictureOfTheViewOnShow) {
    ShowStatus(TrialStatus(60, 26));
    QCoreApplication::processEvents();
    testing::Child<QCheckBox>(*map, "sbeViewCheck")->click();
    View()->CopyPicture();
    EXPECT_EQ(fakes.clipboard.picture, View()->Picture());
    EXPECT_TRUE(fakes.clipboard.pictureSvg.contains("SBE against pCO2"));
    EXPECT_FALSE(fakes.clipboard.pictureSvg.contains("[HCO3] against pCO2"));

    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("sbe.svg"));
    const QString png = folder.filePath(QStringLiteral("sbe.png"));
    fakes.fileDialog.answers = {svg.toStdString(), png.toStdString()};
    View()->SavePictureAs();
    View()->SavePictureAs();
    EXPECT_TRUE(fakes.messages.log.empty());
    QFile saved(svg);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("SBE against pCO2"));
    EXPECT_EQ(QImage(png).size(), View()->size());
}

TEST_F(AcidBaseMapCopenhagenTest, TheButtonOpensTheSlopesOverTheMapOnly) {
    auto* button = testing::Child<QPushButton>(*map, "copenhagenCoefficientsButton");
    button->click();
    auto* window = map->findChild<CopenhagenCoefficientsWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->Shown(), AppState.Copenhagen);
    delete window;
}

}  // namespace
}  // namespace tolvane
