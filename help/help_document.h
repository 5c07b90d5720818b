// SPDX-License-Identifier: GPL-3.0-or-later
// The help document "orvik.hlp": a folder of HTML pages with manifest.json,
// which lists the contents and maps the program's topic numbers to pages.
// Where it is found and what its manifest says; Qt Core only, no widgets.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace tolvane {

inline constexpr const char* kHelpManifestName = "manifest.json";

// Where a help file named without a directory is looked for, in this order:
// next to the executable, the application's data folders, the generic data
// folders' "tolvane" folder, and <prefix>/share/tolvane.
QStringList DefaultHelpFolders();

// The folder of the help document `name` (a folder holding manifest.json)
// in the first of `folders` that has it; empty when none has.
QString LocateHelpFile(const QString& name, const QStringList& folders);

struct HelpContentsEntry {
    QString title;
    QString target;  // page, with an optional #anchor
    std::vector<HelpContentsEntry> children;
};

// Why a help document cannot be shown: a sentence for the viewer's page,
// and the end of a shorter one for its status line ("is damaged").
struct HelpDocumentProblem {
    QString detail;
    QString summary;
};

// The manifest of a help document.
struct HelpDocument {
    QString folder;  // canonical path of the document's folder
    QString title;
    QString contentsPage;  // target of the contents page
    std::vector<HelpContentsEntry> contents;
    QHash<int, QString> topics;  // topic number -> target

    // Reads folder/manifest.json; on failure says why in *problem.
    static std::optional<HelpDocument> Load(const QString& folder, HelpDocumentProblem* problem);
    QUrl UrlOf(const QString& target) const;
    // The targets of the contents, each entry before its children.
    QStringList ContentsTargets() const;
};

}  // namespace tolvane
