// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/argument_bytes.h"

namespace tolvane {
namespace {

constexpr char16_t kFirstHeldByte = 0xDC80;

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t Utf8Length(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

QString ArgumentText(const std::string& bytes) {
    QString text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8Length(bytes, at);
        if (length == 0) {
            text += QChar(static_cast<char16_t>(kFirstHeldByte +
                                                (static_cast<unsigned char>(bytes[at]) - 0x80)));
            ++at;
        } else {
            text += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
            at += length;
        }
    }
    return text;
}

QStringList ArgumentTexts(int argc, char** argv) {
    QStringList texts;
    for (int i = 0; i < argc; ++i) texts << ArgumentText(argv[i]);
    return texts;
}

std::string ArgumentBytes(const QString& text) {
    std::string bytes;
    qsizetype from = 0;
    const auto flush = [&](qsizetype to) { bytes += text.sliced(from, to - from).toStdString(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A lone one: a pair's low half follows a high half.
        const bool pairHalf = i > 0 && text[i - 1].isHighSurrogate();
        if (unit < kFirstHeldByte || unit > 0xDCFF || pairHalf) continue;
        flush(i);
        bytes += static_cast<char>(0x80 + (unit - kFirstHeldByte));
        from = i + 1;
    }
    flush(text.size());
    return bytes;
}

}  // namespace tolvane
