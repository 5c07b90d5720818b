// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMessageBox>

#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/title_width.h"

namespace tolvane {
namespace {

QString TitleOrProgramName(const std::string& title) {
    return QString::fromStdString(title.empty() ? std::string(kProgramName) : title);
}

// Message texts use CR LF; a lone LF is what Qt lays out as a line break.
QString DisplayText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int Run(QMessageBox::Icon icon, const std::string& text, const std::string& title,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, TitleOrProgramName(title), DisplayText(text), buttons, DialogOwner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    WidenForTitle(box);
    ShowOnlyOverOwner(box);
    return box.exec();
}

}  // namespace

void QtMessageBoxes::Information(const std::string& text, const std::string& title) {
    Run(QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::AskYesNo(const std::string& text, const std::string& title) {
    return Run(QMessageBox::Information, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

void QtMessageBoxes::Plain(const std::string& text, const std::string& title) {
    Run(QMessageBox::NoIcon, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace tolvane
