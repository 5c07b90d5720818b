// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file-name dialog of the save kind: its button says "Save", it opens
// on the initial name, it asks nothing about an existing file (its caller
// does), and a cancel gives the initial name back.
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qt/qt_services.h"

namespace tolvane::testing {
namespace {

TEST(SaveFileDialog, SaysSaveAndTakesAnExistingFileWithoutAQuestion) {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("slide.png"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QObject guard;
    QString button;
    QString name;
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (box == nullptr || nameBox == nullptr) {
            ADD_FAILURE() << "the dialog has no buttons or no name box";
            dialog->reject();
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                button = b->text().remove(QLatin1Char('&'));
        name = nameBox->text();
        nameBox->setText(existing);
        QMetaObject::invokeMethod(dialog, "accept");
        // A question about replacing the file would be the modal widget now.
        if (QApplication::activeModalWidget() != nullptr &&
            QApplication::activeModalWidget() != dialog) {
            ADD_FAILURE() << "the dialog asked about the existing file";
            QApplication::activeModalWidget()->close();
        }
        if (dialog->isVisible()) dialog->reject();
    });
    const std::string answer =
        QtFileNameDialog().AskSave("Save Picture As", "acid-base-map.png", "*.png *.svg");
    EXPECT_EQ(button, QStringLiteral("Save"));
    EXPECT_EQ(name, QStringLiteral("acid-base-map.png"));
    EXPECT_EQ(answer, existing.toStdString());
}

TEST(SaveFileDialog, ACancelGivesTheInitialNameBack) {
    QObject guard;
    QTimer::singleShot(0, &guard, [] {
        if (auto* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    EXPECT_EQ(QtFileNameDialog().AskSave("Save Picture As", "acid-base-map.png", "*.png *.svg"),
              "acid-base-map.png");
}

}  // namespace
}  // namespace tolvane::testing
