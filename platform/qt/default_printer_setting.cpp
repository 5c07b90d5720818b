// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/default_printer_setting.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdlib>

namespace tolvane {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The name on the file's Default line; only a regular file is read, so
// that a named pipe in its place cannot hold the print command.
std::optional<std::string> DefaultLine(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<std::string> name;
    while (!file.atEnd()) {
        const QList<QByteArray> words = file.readLine().simplified().split(' ');
        if (words.size() >= 2 && words[0].compare("Default", Qt::CaseInsensitive) == 0)
            name = words[1].toStdString();  // the last such line counts
    }
    return name;
}

}  // namespace

std::optional<DefaultPrinterSetting> UserDefaultPrinterSetting() {
    if (auto name = Variable("LPDEST")) return DefaultPrinterSetting{*name, "LPDEST", {}};
    if (auto name = Variable("PRINTER"); name && *name != "lp")
        return DefaultPrinterSetting{*name, "PRINTER", {}};
    const QString user = QDir::home().filePath(QStringLiteral(".cups/lpoptions"));
    if (auto name = DefaultLine(user)) return DefaultPrinterSetting{*name, {}, user.toStdString()};
    const auto root = Variable("CUPS_SERVERROOT");
    const QString system = QDir(QString::fromStdString(root.value_or("/etc/cups")))
                               .filePath(QStringLiteral("lpoptions"));
    if (auto name = DefaultLine(system))
        return DefaultPrinterSetting{*name, {}, system.toStdString()};
    return std::nullopt;
}

}  // namespace tolvane
