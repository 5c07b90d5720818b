// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "help/help_files.h"

namespace tolvane {

QStringList DefaultHelpFolders() {
    QStringList folders;
    const QString appDir = QCoreApplication::applicationDirPath();
    folders << appDir;
    folders << QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    for (const QString& generic :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(generic).filePath(QStringLiteral("tolvane"));
    // An installed program lives in <prefix>/bin with its data in <prefix>/share.
    folders << QDir::cleanPath(appDir + QStringLiteral("/../share/tolvane"));
    folders.removeDuplicates();
    return folders;
}

QString LocateHelpFile(const QString& name, const QStringList& folders) {
    // Whatever is there counts, so that a manifest that cannot be read is
    // reported as such, not as missing.
    const auto isDocument = [](const QString& path) {
        return QFileInfo::exists(QDir(path).filePath(QString::fromLatin1(kHelpManifestName)));
    };
    if (QFileInfo(name).isAbsolute())
        return isDocument(name) ? QFileInfo(name).canonicalFilePath() : QString();
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (isDocument(candidate)) return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

namespace {

// An entry of "pages" with its children; nothing when its shape is wrong.
std::optional<HelpContentsEntry> ReadEntry(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue target = object.value(QStringLiteral("target"));
    const QJsonValue children = object.value(QStringLiteral("children"));
    if (!value.isObject() || !title.isString() || !target.isString() ||
        !(children.isUndefined() || children.isArray()))
        return std::nullopt;
    HelpContentsEntry entry{title.toString(), target.toString(), {}};
    for (const QJsonValue& child : children.toArray()) {
        std::optional<HelpContentsEntry> read = ReadEntry(child);
        if (!read) return std::nullopt;
        entry.children.push_back(std::move(*read));
    }
    return entry;
}

}  // namespace

std::optional<HelpDocument> HelpDocument::Load(const QString& folder,
                                               HelpDocumentProblem* problem) {
    const QString manifest =
        QDir::toNativeSeparators(QDir(folder).filePath(QString::fromLatin1(kHelpManifestName)));
    const HelpFileContents file =
        ReadHelpFile(folder, QDir(folder).filePath(QString::fromLatin1(kHelpManifestName)));
    if (!file.ok) {
        *problem = {QStringLiteral("Its list of topics, %1, %2.").arg(manifest, file.problem),
                    QStringLiteral("cannot be shown: its list of topics %1").arg(file.problem)};
        return std::nullopt;
    }
    const auto damaged = [&](const QString& what) -> std::optional<HelpDocument> {
        *problem = {QStringLiteral("Its list of topics, %1, is damaged: %2.").arg(manifest, what),
                    QStringLiteral("is damaged")};
        return std::nullopt;
    };
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(file.data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return damaged(
            QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!json.isObject())
        return damaged(QStringLiteral("it holds a list where the contents and the topics belong"));
    const QJsonObject root = json.object();
    const QJsonValue contents = root.value(QStringLiteral("contents"));
    if (!contents.isString() || contents.toString().isEmpty())
        return damaged(QStringLiteral("it names no contents page"));
    const QJsonValue pages = root.value(QStringLiteral("pages"));
    if (!pages.isUndefined() && !pages.isArray())
        return damaged(QStringLiteral("\"pages\" is not a list"));
    const QJsonValue topicTable = root.value(QStringLiteral("topics"));
    if (!topicTable.isUndefined() && !topicTable.isObject())
        return damaged(QStringLiteral("\"topics\" is not a table of topic numbers"));

    HelpDocument document;
    document.folder = QFileInfo(folder).canonicalFilePath();
    document.title = root.value(QStringLiteral("title")).toString(QStringLiteral("Tolvane Help"));
    document.contentsPage = contents.toString();
    for (const QJsonValue& entry : pages.toArray()) {
        std::optional<HelpContentsEntry> read = ReadEntry(entry);
        if (!read)
            return damaged(QStringLiteral("an entry of \"pages\" is not a title with a target"));
        document.contents.push_back(std::move(*read));
    }
    const QJsonObject topics = topicTable.toObject();
    for (auto it = topics.begin(); it != topics.end(); ++it) {
        bool isNumber = false;
        const int topic = it.key().toInt(&isNumber);
        if (!isNumber) continue;  // not a topic the program can ask for
        if (!it.value().isString())
            return damaged(QStringLiteral("topic %1 names no page").arg(it.key()));
        document.topics.insert(topic, it.value().toString());
    }
    const QString contentsFile = document.contentsPage.section(QLatin1Char('#'), 0, 0);
    const HelpFileContents contentsPage =
        ReadHelpFile(document.folder, QDir(document.folder).filePath(contentsFile));
    if (!contentsPage.ok) {
        *problem = {
            QStringLiteral("Its contents page \"%1\" %2.")
                .arg(document.contentsPage, contentsPage.problem),
            QStringLiteral("cannot be shown: its contents page %1").arg(contentsPage.problem)};
        return std::nullopt;
    }
    return document;
}

QUrl HelpDocument::UrlOf(const QString& target) const {
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(target.section(QLatin1Char('#'), 0, 0)));
    const QString anchor = target.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

namespace {

void AddTargets(const std::vector<HelpContentsEntry>& entries, QStringList* targets) {
    for (const HelpContentsEntry& entry : entries) {
        *targets << entry.target;
        AddTargets(entry.children, targets);
    }
}

}  // namespace

QStringList HelpDocument::ContentsTargets() const {
    QStringList targets;
    AddTargets(contents, &targets);
    return targets;
}

}  // namespace tolvane
