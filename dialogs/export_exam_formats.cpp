// SPDX-License-Identifier: GPL-3.0-or-later
// The file name's extension of Export Exam Set's formats.
#include "dialogs/export_exam_formats.h"

namespace tolvane {

QString WithExtension(const QString& name, const FormatChoice& format) {
    for (const FormatChoice& other : kFormats) {
        const QString extension = QString::fromLatin1(other.extension);
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return name.chopped(extension.size()) + QString::fromLatin1(format.extension);
    }
    return name;
}

}  // namespace tolvane
