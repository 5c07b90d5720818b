// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/picture_commands.h"

#include <QBuffer>
#include <QFileInfo>
#include <QWidget>

#include "output/replacing_file.h"
#include "platform/clipboard.h"
#include "platform/core_services.h"
#include "platform/desktop_services.h"
#include "platform/dialog_owner.h"
#include "platform/file_name_dialog.h"
#include "platform/message_boxes.h"
#include "platform/printer.h"
#include "platform/text_files.h"

namespace tolvane {

namespace {

constexpr const char* kPrintTitle = "Print";
constexpr const char* kSaveTitle = "Save Picture As";
constexpr const char* kPictureFilter = "*.png *.svg";

// The picture through the program's one writer of files the user names: a
// named pipe, device or folder is refused without being opened, and the
// bytes go to a new file beside the name that then takes it, so that a full
// disk or a failed write leaves an earlier file as it was.
bool WritePictureFile(const QString& fileName, const QByteArray& bytes, QString* why) {
    try {
        WriteReplacingFile(*Core().files, fileName.toStdString(), bytes.toStdString());
        return true;
    } catch (const FileError& failed) {
        *why = QString::fromStdString(failed.what());
        return false;
    }
}

}  // namespace

bool SavePictureFile(const QString& fileName, const PngSource& png, const SvgSource& svg,
                     QString* why) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("svg")) {
        bytes = svg();
    } else if (suffix == QLatin1String("png")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!png().save(&buffer, "PNG")) {
            *why = QStringLiteral("\"%1\" cannot be written: the picture could not be made.")
                       .arg(fileName);
            return false;
        }
    } else {
        *why =
            QStringLiteral("A picture is saved as PNG or SVG: end the file name in .png or .svg.");
        return false;
    }
    return WritePictureFile(fileName, bytes, why);
}

void CopyPictureToClipboard(const QImage& png, const QByteArray& svg) {
    Desktop().clipboard->SetPicture(png, svg);
}

void SavePictureAsked(QWidget* window, const char* suggestedName, const PngSource& png,
                      const SvgSource& svg) {
    const DialogOwnerScope owner(window);  // the window's own dialog and box
    const std::string chosen =
        Desktop().fileDialog->AskSave(kSaveTitle, suggestedName, kPictureFilter);
    if (chosen == suggestedName) return;  // cancelled
    const QString fileName = QString::fromStdString(chosen);
    // Only a regular file is asked about; anything else is refused below.
    if (QFileInfo(fileName).isFile() &&
        !Desktop().messages->AskYesNo(
            QStringLiteral("\"%1\" already exists. Replace it?").arg(fileName).toStdString(),
            kSaveTitle))
        return;
    QString why;
    if (!SavePictureFile(fileName, png, svg, &why))
        Desktop().messages->Information(why.toStdString(), kSaveTitle);
}

void PrintPictureOf(QWidget* window, const QByteArray& svg) {
    const DialogOwnerScope owner(window);  // the window's own box
    Printer& printer = *Desktop().printer;
    try {
        printer.PrintPicture(svg.toStdString());
        // An accepted job can still wait, such as on a paused printer.
        const std::string notice = printer.TakeJobNotice();
        if (!notice.empty()) Desktop().messages->Information(notice, kPrintTitle);
    } catch (const PrinterError& error) {
        Desktop().messages->Information(error.what(), kPrintTitle);
    }
}

}  // namespace tolvane
