// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes and the file-name dialog of the main window's commands belong to
// the main window and are modal to it, also when the acid-base map is the
// active window as the command's button is pressed; the map's own dialog is
// the map's.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "mainwin/tests/form1_fixture.h"
#include "map/acid_base_map_window.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/testing/widget_testing.h"

namespace tolvane::testing {
namespace {

struct ShownModal {
    std::string className;
    QPointer<QWidget> owner;
    Qt::WindowModality modality;
};

// Records and cancels every modal window that opens while it lives: the
// real boxes and dialog run their own event loop, in which it looks.
class ModalRecorder {
public:
    ModalRecorder() {
        QObject::connect(&look_, &QTimer::timeout, &look_, [this] { Look(); });
        look_.start(0);
    }

    std::vector<ShownModal> shown;

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_) return;
        last_ = modal;
        shown.push_back(
            {modal->metaObject()->className(), modal->parentWidget(), modal->windowModality()});
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }

    QTimer look_;
    QPointer<QWidget> last_;
};

struct OwnerRow {
    const char* name;
    const char* button;  // the toolbar button pressed
};

void PrintTo(const OwnerRow& row, std::ostream* out) { *out << row.name; }

class DialogOwnerTest : public Form1Test, public ::testing::WithParamInterface<OwnerRow> {
protected:
    // The real boxes and file-name dialog in place of their fakes.
    void UseRealDialogs() {
        Desktop().messages = &messages_;
        Desktop().fileDialog = &fileDialog_;
    }

private:
    QtMessageBoxes messages_;
    QtFileNameDialog fileDialog_;
};

TEST_P(DialogOwnerTest, TheMainWindowsCommandsOpenTheirBoxesOverIt) {
    UseRealDialogs();
    ShowActive(*form);
    QPointer<AcidBaseMapWindow> map = ShowAcidBaseMap(form.get(), QString());
    ASSERT_FALSE(map.isNull());
    ShowActive(*map);
    ASSERT_EQ(QApplication::activeWindow(), map.data());

    ModalRecorder recorder;
    Child<QToolButton>(*form, GetParam().button)->click();
    ASSERT_FALSE(recorder.shown.empty());
    for (const ShownModal& modal : recorder.shown) {
        SCOPED_TRACE(modal.className);
        EXPECT_EQ(modal.owner.data(), form.get());
        EXPECT_EQ(modal.modality, Qt::WindowModal);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DialogOwnerTest,
                         ::testing::Values(OwnerRow{"ValidateBox", "Validate"},
                                           OwnerRow{"QAndAFileDialog", "QA100"}),
                         [](const ::testing::TestParamInfo<OwnerRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DialogOwnerTest, TheMapsSaveDialogIsTheMaps) {
    UseRealDialogs();
    ShowActive(*form);
    QPointer<AcidBaseMapWindow> map = ShowAcidBaseMap(form.get(), QString());
    ASSERT_FALSE(map.isNull());
    ShowActive(*form);  // the main window active, the map's command run all the same

    ModalRecorder recorder;
    Child<AcidBaseMapView>(*map, "mapView")->SavePictureAs();
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].owner.data(), map.data());
    EXPECT_EQ(recorder.shown[0].modality, Qt::WindowModal);
}

}  // namespace
}  // namespace tolvane::testing
