// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>
#include <optional>

namespace tolvane {

namespace {

QString NotAPicture() { return QStringLiteral("is not a picture that can be shown"); }

QString TooManyPixels() {
    return QStringLiteral("is larger than %1 by %1 pixels").arg(kHelpPictureSideLimit);
}

QString NotEnoughMemory() { return QStringLiteral("cannot be drawn: there is not enough memory"); }

qint64 BytesOf(QSize size) { return qint64(size.width()) * size.height() * 4; }

// A picture drawn this large would use more than the memory it is allowed.
std::optional<QString> OverAllowance(QSize size, qint64 maxBytes) {
    const qint64 bytes = BytesOf(size);
    if (bytes <= maxBytes) return std::nullopt;
    constexpr qint64 kMiB = 1024 * 1024;
    return QStringLiteral("needs %1 MiB of memory, more than the page's pictures have left")
        .arg((bytes + kMiB - 1) / kMiB);
}

bool WithinLimit(QSize size) {
    return size.width() <= kHelpPictureSideLimit && size.height() <= kHelpPictureSideLimit;
}

QStringView LocalName(QStringView qualified) {
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// href and xlink:href name another file unless they name a part of the
// figure itself.
bool RefersElsewhere(const QXmlStreamAttribute& attribute) {
    return LocalName(attribute.qualifiedName()) == u"href" &&
           !attribute.value().trimmed().startsWith(QLatin1Char('#'));
}

// The figure rewritten with only its elements, their attributes and their
// text. Qt's SVG renderer loads the file of an <image> (even one given as
// data, which may itself be SVG that refers further) and the style sheet of
// an xml-stylesheet instruction on its own, so neither is passed on.
std::optional<QByteArray> SvgWithoutReferences(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);  // names and xmlns attributes pass as written
    QByteArray cleaned;
    QXmlStreamWriter writer(&cleaned);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                writer.writeStartDocument();
                break;
            case QXmlStreamReader::EndDocument:
                writer.writeEndDocument();
                break;
            case QXmlStreamReader::StartElement:
                if (LocalName(reader.qualifiedName()) == u"image") {
                    reader.skipCurrentElement();
                    break;
                }
                writer.writeStartElement(reader.qualifiedName().toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    if (!RefersElsewhere(attribute))
                        writer.writeAttribute(attribute.qualifiedName().toString(),
                                              attribute.value().toString());
                break;
            case QXmlStreamReader::EndElement:
                writer.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (reader.isCDATA())
                    writer.writeCDATA(reader.text().toString());
                else
                    writer.writeCharacters(reader.text().toString());
                break;
            default:  // document type, processing instructions, comments, entity references
                break;
        }
    }
    if (reader.hasError()) return std::nullopt;
    return cleaned;
}

HelpPicture DrawSvg(const QByteArray& svg, QSize pixels, qint64 maxBytes) {
    const std::optional<QByteArray> cleaned = SvgWithoutReferences(svg);
    if (!cleaned) return {{}, NotAPicture()};
    QSvgRenderer renderer(*cleaned);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) return {{}, NotAPicture()};
    if (!WithinLimit(size)) return {{}, TooManyPixels()};
    const QSize drawn = pixels.isEmpty() ? size : pixels;
    if (const std::optional<QString> over = OverAllowance(drawn, maxBytes)) return {{}, *over};
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {{}, NotEnoughMemory()};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return {image, {}};
}

// Only the common picture formats, each read by its own reader: no guessing
// that could hand the bytes to another plugin (SVG, or one that runs a
// program).
HelpPicture ReadRaster(const QByteArray& data, QSize pixels, qint64 maxBytes) {
    static constexpr std::array<const char*, 5> kFormats = {"png", "jpeg", "jpg", "gif", "bmp"};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (std::find_if(kFormats.begin(), kFormats.end(),
                     [&](const char* known) { return format == known; }) == kFormats.end())
        return {{}, NotAPicture()};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.isValid() && !WithinLimit(size)) return {{}, TooManyPixels()};
    if (size.isValid())
        if (const std::optional<QString> over =
                OverAllowance(pixels.isEmpty() ? size : pixels, maxBytes))
            return {{}, *over};
    if (!pixels.isEmpty()) reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (image.isNull()) {
        // A picture of a known size that could not be read may have wanted
        // more memory than there is: tell that from damaged data.
        const QSize wanted = pixels.isEmpty() ? size : pixels;
        const bool memory =
            wanted.isValid() && QImage(wanted, QImage::Format_ARGB32_Premultiplied).isNull();
        return {{}, memory ? NotEnoughMemory() : NotAPicture()};
    }
    if (pixels.isEmpty() && !WithinLimit(image.size())) return {{}, TooManyPixels()};
    if (const std::optional<QString> over = OverAllowance(image.size(), maxBytes))
        return {{}, *over};
    return {image, {}};
}

bool LooksLikeXml(const QByteArray& data) {
    QByteArrayView rest(data);
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);  // UTF-8 byte order mark
    rest = rest.trimmed();
    return rest.startsWith('<');
}

}  // namespace

HelpPicture DecodeHelpPicture(const QByteArray& data, QSize pixels, qint64 maxBytes) {
    return LooksLikeXml(data) ? DrawSvg(data, pixels, maxBytes)
                              : ReadRaster(data, pixels, maxBytes);
}

QImage HelpPicturePlaceholder() {
    static const QImage placeholder = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xe0, 0xe0, 0xe0));
        QPainter painter(&image);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(0, 0, 15, 15);
        painter.drawLine(3, 3, 12, 12);
        painter.drawLine(3, 12, 12, 3);
        return image;
    }();
    return placeholder;
}

}  // namespace tolvane
