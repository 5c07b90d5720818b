// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_texts.h"

#include <QLocale>
#include <QString>

namespace tolvane {

std::optional<double> ReadNumberAnswer(const std::string& typed) {
    QString text = QString::fromStdString(typed).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace tolvane
