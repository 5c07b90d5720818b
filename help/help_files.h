// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the help reads a file of its document: only a regular file
// inside the help folder, once every symbolic link is resolved, and only up
// to a size limit. A named pipe, a device or a socket is refused without
// being opened, so nothing blocks and nothing reads without end.
#pragma once

#include <QByteArray>
#include <QString>

namespace tolvane {

// The most the help reads of any one file (the pages and figures of the
// document are a few kilobytes each).
inline constexpr qint64 kHelpFileSizeLimit = 4 * 1024 * 1024;

struct HelpFileContents {
    bool ok = false;
    QByteArray data;
    // When not ok, what is wrong, as the end of a sentence about the file:
    // "was not found", "lies outside the help folder", "is not a regular
    // file", "is larger than 4 MiB", "cannot be read (...)".
    QString problem;
};

// Whether `path`, with its symbolic links resolved, lies inside `folder`.
bool IsInsideHelpFolder(const QString& folder, const QString& path);

// Reads the file at `path` when it is a regular file inside `folder`.
HelpFileContents ReadHelpFile(const QString& folder, const QString& path);

}  // namespace tolvane
