// SPDX-License-Identifier: GPL-3.0-or-later
// Arguments as the bytes they are. A file name on the command line need not
// be UTF-8; Qt's decoding would put U+FFFD in place of each stray byte, and
// the file written would be another than the one named. Each byte that is
// not part of UTF-8 is held as one of the lone surrogates U+DC80..U+DCFF
// instead, which no decoded text holds, so that the bytes come back whole.
#pragma once

#include <string>

#include <QString>
#include <QStringList>

namespace tolvane {

QString ArgumentText(const std::string& bytes);
QStringList ArgumentTexts(int argc, char** argv);
// The bytes ArgumentText was given; UTF-8 for any other text.
std::string ArgumentBytes(const QString& text);

}  // namespace tolvane
